#pragma once

#include <string>

namespace korvix {

// UTF-8 to and from UTF-16, the text of the Windows API. Invalid input converts with
// the replacement character rather than failing: a name shown in a message must never
// throw.
std::u16string Utf16FromUtf8(const std::string& utf8);
std::string Utf8FromUtf16(const std::u16string& utf16);

#ifdef _WIN32
// wchar_t is UTF-16 on Windows.
inline std::wstring WideFromUtf8(const std::string& utf8) {
  const std::u16string text = Utf16FromUtf8(utf8);
  return std::wstring(text.begin(), text.end());
}
inline std::string Utf8FromWide(const std::wstring& wide) {
  return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}
#endif

}  // namespace korvix
