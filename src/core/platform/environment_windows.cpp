#include <windows.h>

#include <vector>

#include "platform/environment.h"
#include "platform/utf16_text.h"

namespace korvix {

std::string TEnvironment::Variable(const char* Name) {
  const std::wstring name = WideFromUtf8(Name);
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size);
  const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer.data(), size);
  if (length == 0 || length >= size) return {};
  return Utf8FromWide(std::wstring(buffer.data(), length));
}

std::string TEnvironment::HomeFolder() {
  std::string home = Variable("USERPROFILE");
  if (home.empty()) home = Variable("HOMEDRIVE") + Variable("HOMEPATH");
  return home;
}

}  // namespace korvix
