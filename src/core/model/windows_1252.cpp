#include "model/windows_1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace korvix {
namespace {

// The characters of bytes 0x80..0x9F; the unassigned five keep their own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t CharacterOf(uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte};
}

// The byte of `character`, or -1 when the code page has none.
int ByteOf(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<int>(character);
  }
  // U+20AC is found at index 0 and gives 0x80. U+0081 maps to itself through the table, but U+0080
  // is not in it and ends at -1.
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == character) return static_cast<int>(0x80 + i);
  }
  return -1;
}

// The six payload bits of a UTF-8 continuation byte.
constexpr char32_t kContinuationBits = 0b11'1111;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & kContinuationBits));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & kContinuationBits));
    out += static_cast<char>(0x80 | (c & kContinuationBits));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & kContinuationBits));
    out += static_cast<char>(0x80 | ((c >> 6) & kContinuationBits));
    out += static_cast<char>(0x80 | (c & kContinuationBits));
  }
}

// Decodes the UTF-8 sequence at `at`, moving `at` past it; -1 for a malformed one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate).
int64_t NextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  int length = 0;
  char32_t c = 0, least = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (at + length > text.size()) return -1;
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (byte(at + i) & kContinuationBits);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  at += length;
  return c;
}

}  // namespace

std::string TWindows1252::ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) AppendUtf8(out, CharacterOf(static_cast<uint8_t>(b)));
  return out;
}

std::string TWindows1252::FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The loop has no step of its own: NextCharacter advances at on success, and a failure leaves by
  // the exception.
  for (size_t at = 0; at < utf8.size();) {
    const int64_t c = NextCharacter(utf8, at);
    if (c < 0) throw ETextEncodingError("the text is not valid UTF-8");
    const int b = ByteOf(static_cast<char32_t>(c));
    if (b < 0) {
      throw ETextEncodingError(Describe(static_cast<char32_t>(c)) +
                               " is not a Windows-1252 character");
    }
    out += static_cast<char>(b);
  }
  return out;
}

std::string TWindows1252::Describe(char32_t character) {
  // The longest code, U+10FFFF, takes 8 characters and the terminator, so 16 bytes hold it.
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  // A control character would not show; its code point alone says which it is.
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return code;
  std::string text = "\xE2\x80\x9C";  // “
  AppendUtf8(text, character);
  return text + "\xE2\x80\x9D (" + code + ")";  // ”
}

}  // namespace korvix
