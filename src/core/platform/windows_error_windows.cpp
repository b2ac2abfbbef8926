/*
 * Has the system format the message for an error code, trims its end and converts it to UTF-8.
 */
#include <windows.h>

#include "platform/utf16_text.h"
#include "platform/windows_error.h"

namespace korvix {

std::string WindowsErrorText(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : std::wstring();
  // FormatMessageW allocated this buffer, and message already holds a copy.
  if (text) LocalFree(text);
  // System messages tend to end in a line break after the full stop: "Access is denied.\r\n"
  // becomes "Access is denied".
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "Windows error " + std::to_string(code);
  return Utf8FromWide(message);
}

}  // namespace korvix
