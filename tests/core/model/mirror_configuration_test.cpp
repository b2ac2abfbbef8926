/*
 * Checks the table that gives each of the 64 tiles its mirror partner, and how it is kept in the
 * [Mirror] section of an ini file. Most tests write a file, construct a table from it, edit
 * entries directly and save, then compare the text or load it again. An entry that is absent or
 * unusable falls back to the tile's own number. Saving must keep whatever else the file holds.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "model/mirror_configuration.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

class MirrorConfiguration : public ::testing::Test {
 protected:
  // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
  // the statement, so the file is complete before a table reads it.
  void WriteFile(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
  std::string ReadFile() const {
    const auto bytes = ReadWholeFile(path_);
    return std::string(bytes.begin(), bytes.end());
  }
  // Passing -1 exempts no tile, so the whole table must be the identity.
  static bool IsIdentityExcept(const TMirrorConfiguration& table, int except) {
    for (int t = 0; t < 64; ++t) {
      if (t != except && table.MirrorOf[t] != t) return false;
    }
    return true;
  }

  // The directory must be declared before path_, which is initialised from it.
  fixtures::TTempDir dir_{"korvix-mirror"};
  std::string path_ = dir_.File("MirrorSetup.ini");
};

TEST_F(MirrorConfiguration, WithoutAFileTheTableIsTheIdentityAndSavingWritesAllKeys) {
  const TMirrorConfiguration table(path_);
  EXPECT_EQ(table.FileName(), path_);
  EXPECT_TRUE(IsIdentityExcept(table, -1));
  table.Save();
  std::string expected = "[Mirror]\r\n";
  for (int t = 0; t < 64; ++t) expected += std::to_string(t) + "=" + std::to_string(t) + "\r\n";
  EXPECT_EQ(ReadFile(), expected + "\r\n");
}

TEST_F(MirrorConfiguration, ValuesAreDecimalOrHexAndKeepTheirLowEightBits) {
  struct Case {
    const char* value;
    int expected;
  };
  // 300 keeps its low eight bits, 300 - 256 = 44. 320 becomes 64, which is no tile number, so tile
  // 5 keeps itself. "063" is read as decimal 63, not as octal.
  const Case cases[] = {
      {"7", 7},  {"$1F", 31}, {"0x1f", 31}, {"300", 44}, {"0X3F", 63}, {"abc", 5},
      {"", 5},   {"1 2", 5},  {"$", 5},     {"0x", 5},   {"64", 5},    {"$FF", 5},
      {"-1", 5}, {"320", 5},  {"0", 0},     {"063", 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    WriteFile(std::string("[mirror]\n5 = ") + c.value + "\n");
    const TMirrorConfiguration table(path_);
    EXPECT_EQ(table.MirrorOf[5], c.expected);
    EXPECT_TRUE(IsIdentityExcept(table, 5));
  }
}

TEST_F(MirrorConfiguration, SavingUpdatesKeysInPlaceAndKeepsForeignContent) {
  WriteFile(
      "[Notes]\r\nAuthor=me\r\n"
      "[Mirror]\r\n10=$0B\r\nComment=kept\r\n"
      "[Other]\r\nX=1\r\n");
  TMirrorConfiguration table(path_);
  EXPECT_EQ(table.MirrorOf[10], 11);
  table.MirrorOf[0] = 1;
  table.Save();
  const std::string text = ReadFile();
  // Key 10 stays where it was, though its value is now written in decimal. Keys the file lacked
  // follow the section's existing lines in ascending order.
  EXPECT_EQ(
      text.rfind("[Notes]\r\nAuthor=me\r\n\r\n[Mirror]\r\n10=11\r\nComment=kept\r\n0=1\r\n1=1\r\n",
                 0),
      0u)
      << text;
  EXPECT_NE(text.find("63=63\r\n\r\n[Other]\r\nX=1\r\n\r\n"), std::string::npos) << text;
  const auto ini = TMemINIHexFile::FromText(text);
  // The 64 tile keys and Comment.
  EXPECT_EQ(ini.ReadSection("Mirror").size(), 65u);
}

TEST_F(MirrorConfiguration, NotesWithoutAnEqualsSignSurviveInTheirPlaces) {
  WriteFile("[Mirror]\r\ncorners first\r\n10=$0B\r\nthen the walls\r\n11=$0A\r\n");
  TMirrorConfiguration table(path_);
  EXPECT_EQ(table.MirrorOf[11], 10);
  table.MirrorOf[0] = 1;
  table.Save();
  const std::string text = ReadFile();
  EXPECT_EQ(
      text.rfind("[Mirror]\r\ncorners first\r\n10=11\r\nthen the walls\r\n11=10\r\n0=1\r\n", 0), 0u)
      << text;
}

TEST_F(MirrorConfiguration, LoadFromFileReplacesEveryEntry) {
  WriteFile("[Mirror]\r\n1=2\r\n");
  TMirrorConfiguration table(path_);
  table.MirrorOf[3] = 9;
  // A missing file gives the identity, so both the loaded 1=2 and the edit to entry 3 disappear.
  // The table's own file name stays.
  table.LoadFromFile(dir_.File("missing.ini"));
  EXPECT_TRUE(IsIdentityExcept(table, -1));
  EXPECT_EQ(table.FileName(), path_);
}

TEST_F(MirrorConfiguration, PartnerOfIsAlwaysATileNumber) {
  TMirrorConfiguration table(path_);
  table.MirrorOf[4] = 9;
  table.MirrorOf[6] = 200;  // written directly, as the mirror editor may
  // Entry 200 is outside 0 to 63, so tile 6 becomes its own partner. The argument is reduced too:
  // 68 is looked up as 4.
  EXPECT_EQ(table.PartnerOf(4), 9);
  EXPECT_EQ(table.PartnerOf(6), 6);
  EXPECT_EQ(table.PartnerOf(64 + 4), 9);
}

TEST_F(MirrorConfiguration, AFailedSaveNamesThePathAndLeavesTheTableAlone) {
  // A plain file cannot serve as a directory, so saving below it must fail.
  std::ofstream(dir_.File("plain")) << "x";
  const std::string bad = dir_.File("plain/MirrorSetup.ini");
  TMirrorConfiguration table(bad);
  table.MirrorOf[2] = 3;
  try {
    table.Save();
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  EXPECT_EQ(table.MirrorOf[2], 3);
  // The edit survived the failure, so the same table can still be saved elsewhere.
  table.SaveToFile(path_);
  EXPECT_EQ(TMirrorConfiguration(path_).MirrorOf[2], 3);
}

}  // namespace
}  // namespace korvix
