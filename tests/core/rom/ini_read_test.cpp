/*
 * Checks how TMemINIHexFile splits INI text into sections and keys and how its typed readers
 * convert the stored text. The readers part ways on text they cannot convert: ReadHex throws
 * EConvertError, while ReadNumber, ReadInteger and ReadBool fall back to the default. Nearly every
 * test parses a literal through FromText; the last one opens a path that does not exist.
 */
#include <gtest/gtest.h>

#include <string>

#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

// Only letter case is ignored. A blank inside the name makes it a different key, as the last check
// shows.
TEST(IniRead, SectionsAndKeysMatchWithoutRegardToCase) {
  const auto ini = TMemINIHexFile::FromText("[General]\nLevelPointers=8010\n");
  EXPECT_EQ(ini.ReadValueText("general", "LEVELPOINTERS"), "8010");
  EXPECT_EQ(ini.ReadHex("GENERAL", "levelpointers"), 32784);
  EXPECT_TRUE(ini.ValueExists("gEnErAl", "LevelPointers"));
  EXPECT_FALSE(ini.ValueExists("General", "Level Pointers"));
}

// "Stray" has no section to belong to and is dropped. A semicolon after leading blanks still
// starts a comment, even when an equals sign follows. Blanks around key and value are trimmed,
// those inside the value are kept.
TEST(IniRead, SkipsBlankLinesCommentsAndLinesBeforeTheFirstSection) {
  const auto ini = TMemINIHexFile::FromText(
      "Stray=1\n"
      "; a comment\n"
      "\n"
      "[A]\n"
      "   ; indented comment=5\n"
      "no equals sign here\n"
      "  Key   =   value with  inner  blanks  \n"
      "\t\n");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
  EXPECT_EQ(ini.ReadSection("A"), std::vector<std::string>{"Key"});
  EXPECT_EQ(ini.ReadString("A", "Key", "?"), "value with  inner  blanks");
  EXPECT_FALSE(ini.ValueExists("A", "; indented comment"));
}

TEST(IniRead, AcceptsCrLfLfAndLoneCrLineEnds) {
  // The second text has no line end after B=2, so the last line must count without one.
  for (const char* text : {"[S]\r\nA=1\r\nB=2\r\n", "[S]\nA=1\nB=2", "[S]\rA=1\rB=2\r"}) {
    SCOPED_TRACE(text);
    const auto ini = TMemINIHexFile::FromText(text);
    EXPECT_EQ(ini.ReadNumber("S", "A"), 1);
    EXPECT_EQ(ini.ReadNumber("S", "B"), 2);
    EXPECT_EQ(ini.ReadSection("S").size(), 2u);
  }
}

// Left in place, the three mark bytes would stand before the bracket, the line would not open a
// section and X would be dropped as a line before the first one.
TEST(IniRead, UnicodeByteOrderMarkDoesNotHideTheFirstSection) {
  const auto ini = TMemINIHexFile::FromText("\xEF\xBB\xBF[General]\r\nX=7\r\n");
  EXPECT_EQ(ini.ReadNumber("General", "X"), 7);
}

TEST(IniRead, RepeatedSectionReadsAsOneAndTheFirstOfTwoEqualKeysCounts) {
  // The later [s] joins the earlier [S], which keeps its spelling and its place before T. For the
  // doubled key the 1 is read, not the 9.
  const auto ini = TMemINIHexFile::FromText("[S]\nA=1\nA=9\n[T]\n[s]\nB=2\n");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
  EXPECT_EQ(ini.ReadNumber("S", "A"), 1);
  EXPECT_EQ(ini.ReadNumber("S", "B"), 2);
}

// The two cases must stay apart, since ReadHex gives 0 for a missing key but raises an error for
// an empty value.
TEST(IniRead, ReadValueTextGivesZeroForAMissingKeyButKeepsAnEmptyValue) {
  const auto ini = TMemINIHexFile::FromText("[S]\nEmpty=\n");
  EXPECT_EQ(ini.ReadValueText("S", "Missing"), "0");
  EXPECT_EQ(ini.ReadValueText("Nowhere", "Missing"), "0");
  EXPECT_EQ(ini.ReadValueText("S", "Empty"), "");
}

TEST(IniRead, ReadHexConvertsBareHexadecimalDigits) {
  const auto ini =
      TMemINIHexFile::FromText("[S]\nA=8010\nB=1A2B\nC=ffff\nD=0\nE=FFFFFFFF\nF=00000000001\n");
  EXPECT_EQ(ini.ReadHex("S", "A"), 32784);
  EXPECT_EQ(ini.ReadHex("S", "B"), 6699);
  EXPECT_EQ(ini.ReadHex("S", "C"), 65535);
  EXPECT_EQ(ini.ReadHex("S", "D"), 0);
  // All 32 bits set come back as a signed number. What counts is the value and not the number of
  // digits: F has eleven digits and reads as 1.
  EXPECT_EQ(ini.ReadHex("S", "E"), -1);  // 32 bits, like every offset field
  EXPECT_EQ(ini.ReadHex("S", "F"), 1);
  EXPECT_EQ(ini.ReadHex("S", "Missing"), 0);
  // The default replaces a missing key only; bad text raises an error, as the next test shows.
  EXPECT_EQ(ini.ReadHex("S", "Missing", 2), 2);
}

TEST(IniRead, ReadHexRaisesAConversionErrorNamingTheKeyAndTheValue) {
  struct Case {
    const char* value;
    const char* message;
  };
  // The message quotes the text with a dollar sign put in front, so a value that already has one
  // shows two. The last value has nine significant digits and needs 33 bits.
  const Case cases[] = {
      {"$8010", "'$$8010' is not a valid integer value (key LevelPointers)"},
      {"12 3", "'$12 3' is not a valid integer value (key LevelPointers)"},
      {"", "'$' is not a valid integer value (key LevelPointers)"},
      {"0x10", "'$0x10' is not a valid integer value (key LevelPointers)"},
      {"-1", "'$-1' is not a valid integer value (key LevelPointers)"},
      {"100000000", "'$100000000' is not a valid integer value (key LevelPointers)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto ini = TMemINIHexFile::FromText(std::string("[General]\nLevelPointers=") + c.value);
    try {
      ini.ReadHex("General", "LevelPointers");
      // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the test
      // at the first bad case.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(IniRead, ReadNumberIsDecimalWithZeroOrTheDefaultForAnythingElse) {
  const auto ini = TMemINIHexFile::FromText(
      "[Mapper]\nMapperNum=20\nPRGSize=-3\nCHRSize=$10\nVertical=1x\nBig=2147483648\n"
      "Min=-2147483648\n");
  EXPECT_EQ(ini.ReadNumber("Mapper", "MapperNum"), 20);
  EXPECT_EQ(ini.ReadNumber("Mapper", "PRGSize", 2), -3);
  // "$10" is not decimal, so the result is the default 1 and not 16.
  EXPECT_EQ(ini.ReadNumber("Mapper", "CHRSize", 1), 1);
  EXPECT_EQ(ini.ReadNumber("Mapper", "Vertical"), 0);
  // 2147483648 is one more than INT32_MAX and counts as unreadable, while -2147483648 just fits.
  EXPECT_EQ(ini.ReadNumber("Mapper", "Big"), 0);
  EXPECT_EQ(ini.ReadNumber("Mapper", "Min"), INT32_MIN);
  EXPECT_EQ(ini.ReadNumber("Mapper", "Missing"), 0);
  EXPECT_EQ(ini.ReadNumber("NoMapper", "PRGSize", 2), 2);
}

TEST(IniRead, ReadIntegerAcceptsDecimalDollarAndZeroXHexadecimal) {
  const auto ini = TMemINIHexFile::FromText(
      "[S]\nDec=300\nDollar=$1F\nZeroX=0x1f\nUpperX=0X10\nNeg=-5\nNegHex=-$10\n"
      "Word=abc\nEmpty=\nHalf=$\nSpace=1 2\n");
  // The default -1 differs from each expected value, so a failed conversion cannot pass for a good
  // one.
  EXPECT_EQ(ini.ReadInteger("S", "Dec", -1), 300);
  EXPECT_EQ(ini.ReadInteger("S", "Dollar", -1), 31);
  EXPECT_EQ(ini.ReadInteger("S", "ZeroX", -1), 31);
  EXPECT_EQ(ini.ReadInteger("S", "UpperX", -1), 16);
  EXPECT_EQ(ini.ReadInteger("S", "Neg", -1), -5);
  // The minus sign stands before the prefix: -$10 is -16.
  EXPECT_EQ(ini.ReadInteger("S", "NegHex", -1), -16);
  for (const char* key : {"Word", "Empty", "Half", "Space", "Missing"}) {
    EXPECT_EQ(ini.ReadInteger("S", key, 77), 77) << key;
  }
}

TEST(IniRead, ReadBoolTreatsAnyNonZeroIntegerAsTrue) {
  const auto ini = TMemINIHexFile::FromText("[S]\nOne=1\nZero=0\nTwo=2\nWord=yes\n");
  EXPECT_TRUE(ini.ReadBool("S", "One", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
  // "yes" is no integer, so the result follows the default; asking with both defaults proves it.
  EXPECT_TRUE(ini.ReadBool("S", "Word", true));
  EXPECT_FALSE(ini.ReadBool("S", "Word", false));
  EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
}

// The s suffix on the literals keeps their zero bytes, where a plain C string would end at the
// first one. The unclosed "[Odd" line must not disturb what was read before it.
TEST(IniRead, HugeLinesAndArbitraryBytesReadWithoutHarm) {
  using namespace std::string_literals;
  std::string text = "[S]\nLong=" + std::string(1 << 20, 'A') + "\n";
  text += "Bytes=\xFF\xFE\x80\x00\x01z\n"s;
  text += "[\xC3\x28]\n\xC3\x28=2\n"s;
  text += "\x00\x00[Odd\n"s;
  const auto ini = TMemINIHexFile::FromText(text);
  EXPECT_EQ(ini.ReadString("S", "Long", "").size(), size_t{1} << 20);
  EXPECT_EQ(ini.ReadString("S", "Bytes", ""), "\xFF\xFE\x80\x00\x01z"s);
  EXPECT_EQ(ini.ReadNumber("\xC3\x28", "\xC3\x28"), 2);
  try {
    // A million letters A are valid hexadecimal digits, so the conversion fails on size, not on a
    // bad character.
    ini.ReadHex("S", "Long");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    // A value that long is shortened in the message.
    EXPECT_LT(std::string(e.what()).size(), 200u);
    EXPECT_NE(std::string(e.what()).find("(key Long)"), std::string::npos);
  }
}

// A file that does not exist is no error here: the object is empty but remembers its path.
TEST(IniRead, AMissingFileReadsAsEmpty) {
  const TMemINIHexFile ini("/nonexistent-folder-korvix/none.ini");
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.ReadHex("General", "LevelPointers"), 0);
  EXPECT_EQ(ini.FileName(), "/nonexistent-folder-korvix/none.ini");
}

}  // namespace
}  // namespace korvix
