#pragma once

#include <string>
#include <string_view>

#include "rom/errors.h"

namespace korvix {

// A text that a level file cannot hold: a character outside Windows-1252, or bytes
// that are not UTF-8. The text names the character.
class ETextEncodingError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// The code page the texts of level files are written in (Windows-1252, the ANSI code
// page of the systems such files are made on), to and from UTF-8. Bytes 0x80..0x9F
// are its typographic characters ("’", "€", "–", ...); the five bytes that the code
// page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as on Windows, so every byte reads and writes back.
class TWindows1252 {
 public:
  // The UTF-8 text of Windows-1252 bytes.
  static std::string ToUtf8(std::string_view bytes);

  // The Windows-1252 bytes of UTF-8 text. A character the code page has no byte
  // for raises ETextEncodingError naming it, as in "“✓” (U+2713)"; so do bytes
  // that are not UTF-8.
  static std::string FromUtf8(std::string_view utf8);

  // The character as the error names it: itself in quotes and its code point, or
  // the code point alone for a control character.
  static std::string Describe(char32_t character);
};

}  // namespace korvix
