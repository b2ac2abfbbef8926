#pragma once

#include <string>

namespace korvix {

// UTF-8 to and from UTF-16, the text of the Windows API. Invalid input converts with
// the replacement character rather than failing: a name shown in a message must never
// throw.
std::u16string Utf16FromUtf8(const std::string& Utf8);
std::string Utf8FromUtf16(const std::u16string& Utf16);

#ifdef _WIN32
// wchar_t is UTF-16 on Windows.
inline std::wstring WideFromUtf8(const std::string& Utf8) {
  const std::u16string text = Utf16FromUtf8(Utf8);
  return std::wstring(text.begin(), text.end());
}
inline std::string Utf8FromWide(const std::wstring& Wide) {
  return Utf8FromUtf16(std::u16string(Wide.begin(), Wide.end()));
}
#endif

}  // namespace korvix
