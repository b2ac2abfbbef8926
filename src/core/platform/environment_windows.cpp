/*
 * Looks variables up through the wide Windows API and returns UTF-8; the home folder is built from
 * the same lookup.
 */
#include <windows.h>

#include <vector>

#include "platform/environment.h"
#include "platform/utf16_text.h"

namespace korvix {

std::string TEnvironment::Variable(const char* name) {
  const std::wstring wideName = WideFromUtf8(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size);
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
  // Success gives a length without the terminator, so length >= size means the value grew between
  // the calls.
  if (length == 0 || length >= size) return {};
  return Utf8FromWide(std::wstring(buffer.data(), length));
}

std::string TEnvironment::HomeFolder() {
  std::string home = Variable("USERPROFILE");
  if (home.empty()) home = Variable("HOMEDRIVE") + Variable("HOMEPATH");
  return home;
}

}  // namespace korvix
