/*
 * Asks Windows for short paths and starts programs, converting the text to UTF-16 for each call.
 * ShortPath falls back to the path it was given, and Start returns without waiting for the program
 * to end.
 */
#include <windows.h>

#include <vector>

#include "platform/utf16_text.h"
#include "platform/windows_error.h"
#include "platform/windows_launcher.h"

namespace korvix {

std::string TWindowsLauncher::ShortPath(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return path;
  std::vector<wchar_t> buffer(size);
  const DWORD length = GetShortPathNameW(wide.c_str(), buffer.data(), size);
  // The first call counted the ending zero, this one does not, so a length of size or more means
  // the buffer no longer sufficed.
  if (length == 0 || length >= size) return path;
  return Utf8FromWide(std::wstring(buffer.data(), length));
}

std::string TWindowsLauncher::Start(const std::string& program, const std::string& commandLine) {
  const std::wstring wideProgram = WideFromUtf8(program);
  // CreateProcessW may write into its command line, so it gets a buffer of its own.
  std::wstring line = WideFromUtf8(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wideProgram.c_str(), line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &info)) {
    return WindowsErrorText(GetLastError());
  }
  // Closing the handles does not end the new program; keeping them would leak two for each start.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return {};
}

}  // namespace korvix
