/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, including the
 * errors for text that has no such byte or is not valid UTF-8. Each of the 256 bytes must survive
 * the round trip.
 */
#include "model/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace korvix {
namespace {

TEST(Windows1252Test, BytesReadAsTheirCharacters) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  for (const Case& c : {
           Case{"plain ASCII", "plain ASCII"},
           Case{"\x92", "\u2019"},            // ’ from a level file made on Windows
           Case{"\x80", "\u20AC"},            // €
           Case{"\x96\x97", "\u2013\u2014"},  // – —
           Case{"\x85\x99\x9F", "\u2026\u2122\u0178"},
           Case{"caf\xE9 \xA0\xFF", "caf\u00E9 \u00A0\u00FF"},
           Case{"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // unassigned
           Case{std::string("\0", 1), std::string("\0", 1)},
       }) {
    EXPECT_EQ(TWindows1252::ToUtf8(c.bytes), c.utf8) << c.bytes;
    EXPECT_EQ(TWindows1252::FromUtf8(c.utf8), c.bytes) << c.utf8;
  }
}

TEST(Windows1252Test, EveryByteReadsAndWritesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(TWindows1252::FromUtf8(TWindows1252::ToUtf8(all)), all);
}

TEST(Windows1252Test, CharactersItCannotHoldAreRefusedByName) {
  struct Case {
    std::string utf8;
    std::string named;
  };
  // The message names the first character that does not fit, in curly quotes and as U+ with at
  // least four hex digits. U+0080 appears without quotes; it is refused because byte 0x80 means
  // the euro sign.
  for (const Case& c : {
           Case{"tick \u2713", "\u201C\u2713\u201D (U+2713)"},
           Case{"\U0001F600", "\u201C\U0001F600\u201D (U+1F600)"},
           Case{"\u0152 is fine, \u0153 too, \u0416 is not", "\u201C\u0416\u201D (U+0416)"},
           Case{"\u0080", "U+0080"},  // a control that byte 0x80 does not stand for
           Case{"\u0100", "\u201C\u0100\u201D (U+0100)"},
       }) {
    try {
      TWindows1252::FromUtf8(c.utf8);
      ADD_FAILURE() << c.utf8 << " accepted";
    } catch (const ETextEncodingError& e) {
      EXPECT_EQ(std::string(e.what()), c.named + " is not a Windows-1252 character");
    }
  }
}

TEST(Windows1252Test, BytesThatAreNotUtf8AreRefused) {
  // In order: a lead byte followed by a letter, two sequences cut short, an overlong form of the
  // slash, a surrogate, and a lead byte that UTF-8 does not allow.
  for (const std::string& bad :
       {std::string("\xE9t\xE9"), std::string("\xC3"), std::string("\xE2\x80"),
        std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("\xF8\x88\x80\x80")}) {
    EXPECT_THROW(TWindows1252::FromUtf8(bad), ETextEncodingError);
  }
}

}  // namespace
}  // namespace korvix
