/*
 * Checks how TMemINIHexFile turns INI data held in memory back into text and into files. The text
 * tests parse a string with FromText, alter it with the Write methods and compare the result of
 * ToText exactly. The file tests work in a temporary folder and go through UpdateFile, which
 * writes to the path the object came with, or SaveToFile, which takes a path. In the expected
 * texts lines end in CR LF, an empty line follows each section, and comment lines are gone.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

class IniWriteFiles : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }
  static std::string Slurp(const std::string& path) {
    const auto bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  }

  // The test framework builds a new fixture object for each test, so files of one test are not
  // seen by the next.
  fixtures::TTempDir dir_{"korvix-ini"};
};

TEST(IniWrite, NewSectionsAndKeysAreAppendedInWriteOrderWithCrLf) {
  // Section B is written first and stays first, and later writes to it join the section already
  // there. An empty string still gives a line, "Empty=".
  auto ini = TMemINIHexFile::FromText("");
  ini.WriteInteger("B", "Two", 2);
  ini.WriteString("A", "Text", "hello world");
  ini.WriteBool("B", "Yes", true);
  ini.WriteBool("B", "No", false);
  ini.WriteString("A", "Empty", "");
  ini.WriteInteger("A", "Neg", -12);
  EXPECT_EQ(ini.ToText(),
            "[B]\r\nTwo=2\r\nYes=1\r\nNo=0\r\n\r\n"
            "[A]\r\nText=hello world\r\nEmpty=\r\nNeg=-12\r\n\r\n");
}

TEST(IniWrite, AnExistingKeyKeepsItsPlaceAndTakesTheWritersSpelling) {
  auto ini = TMemINIHexFile::FromText(
      "; dropped comment\r\n"
      "[general]\r\n"
      "First=1\r\n"
      "emufilesettings = 2\r\n"
      "Foreign=kept\r\n"
      "[Other]\r\n"
      "X=y\r\n");
  // Names match without regard to case. The section header keeps the spelling of the file, while
  // the key takes the one given here, and the spaces around its equals sign go. "Added" goes to
  // the end of its own section, not of the text.
  ini.WriteInteger("General", "EmuFileSettings", 0);
  ini.WriteInteger("GENERAL", "Added", 5);
  ini.WriteString("Third", "K", "v");
  EXPECT_EQ(ini.ToText(),
            "[general]\r\nFirst=1\r\nEmuFileSettings=0\r\nForeign=kept\r\nAdded=5\r\n\r\n"
            "[Other]\r\nX=y\r\n\r\n"
            "[Third]\r\nK=v\r\n\r\n");
}

TEST(IniWrite, LinesWithoutAnEqualsSignInASectionStayWhereTheyStood) {
  auto ini = TMemINIHexFile::FromText(
      "before any section\r\n"
      "[General]\r\n"
      "My notes: the palette below is for the dark theme\r\n"
      "Palette=dark.pal\r\n"
      "  indented note  \r\n"
      "; a comment\r\n"
      "Grid=1\r\n"
      "last note\r\n");
  // Notes keep their place among the keys but do not count as keys. The line before the first
  // section is dropped, and the indented note loses its outer spaces.
  EXPECT_EQ(ini.ReadSection("General"), (std::vector<std::string>{"Palette", "Grid"}));
  EXPECT_FALSE(ini.ValueExists("General", "last note"));
  ini.WriteString("General", "Palette", "light.pal");
  ini.WriteString("General", "Added", "x");
  const std::string expected =
      "[General]\r\n"
      "My notes: the palette below is for the dark theme\r\n"
      "Palette=light.pal\r\n"
      "indented note\r\n"
      "Grid=1\r\n"
      "last note\r\n"
      "Added=x\r\n\r\n";
  EXPECT_EQ(ini.ToText(), expected);
  // Written and read again, the notes are where they were.
  EXPECT_EQ(TMemINIHexFile::FromText(ini.ToText()).ToText(), expected);
}

TEST(IniWrite, LineBreaksInAValueCannotOpenANewSection) {
  auto ini = TMemINIHexFile::FromText("");
  // Both kinds of line break are taken out of the value, which joins its three parts into one
  // line. If they were kept, reading the text again would find a section General with a key
  // DataFile.
  ini.WriteString("Recent", "RecentFile0", "/roms/a\r\n[General]\nDataFile=x");
  const auto reread = TMemINIHexFile::FromText(ini.ToText());
  EXPECT_EQ(reread.ReadSections(), std::vector<std::string>{"Recent"});
  EXPECT_EQ(reread.ReadString("Recent", "RecentFile0", ""), "/roms/a[General]DataFile=x");
}

TEST(IniWrite, WrittenTextReadsBackTheSameValues) {
  auto ini = TMemINIHexFile::FromText("");
  // The value holds an equals sign itself, so the line has to be split at the first one only.
  ini.WriteString("S", "Path", "/home/u/My ROMs/a=b.nes");
  ini.WriteInteger("S", "Max", INT32_MAX);
  ini.WriteInteger("S", "Min", INT32_MIN);
  const auto reread = TMemINIHexFile::FromText(ini.ToText());
  EXPECT_EQ(reread.ReadString("S", "Path", ""), "/home/u/My ROMs/a=b.nes");
  EXPECT_EQ(reread.ReadInteger("S", "Max", 0), INT32_MAX);
  EXPECT_EQ(reread.ReadInteger("S", "Min", 0), INT32_MIN);
  EXPECT_EQ(reread.ToText(), ini.ToText());
}

TEST_F(IniWriteFiles, UpdateFileWritesTheFileItWasReadFrom) {
  const std::string path = Path("options.ini");
  // Binary mode keeps the bare LF on Windows too. The input therefore differs from the output in
  // its line ends as well as in the comment and the value.
  std::ofstream(path, std::ios::binary) << "[S]\nA=1\n;c\nB=2\n";
  TMemINIHexFile ini(path);
  ini.WriteInteger("S", "A", 3);
  ini.UpdateFile();
  EXPECT_EQ(Slurp(path), "[S]\r\nA=3\r\nB=2\r\n\r\n");
  ini.SaveToFile(Path("copy.ini"));
  EXPECT_EQ(Slurp(Path("copy.ini")), Slurp(path));
}

TEST_F(IniWriteFiles, WriteFailureNamesThePathAndLeavesTheObjectUsable) {
  // A folder path whose parent is a regular file fails for every user, root included.
  std::ofstream(Path("plain")) << "x";
  const std::string bad = Path("plain") + "/options.ini";
  // The second argument is the path that UpdateFile will write to; the text itself does not come
  // from there.
  auto ini = TMemINIHexFile::FromText("[S]\r\nA=1\r\n", bad);
  try {
    ini.UpdateFile();
    // ADD_FAILURE records the error and goes on, unlike FAIL, so the steps after the catch still
    // run.
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  ini.WriteInteger("S", "A", 2);
  ini.SaveToFile(Path("good.ini"));
  EXPECT_EQ(Slurp(Path("good.ini")), "[S]\r\nA=2\r\n\r\n");
}

TEST_F(IniWriteFiles, AReadOnlyFileIsNotReplaced) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
#endif
  const std::string path = Path("options.ini");
  std::ofstream(path, std::ios::binary) << "[S]\r\nA=1\r\n";
  fs::permissions(path, fs::perms::owner_read);
  auto ini = TMemINIHexFile::FromText("[S]\r\nA=2\r\n", path);
  // On POSIX, a rename over a read-only file needs only a writable folder. The refusal therefore
  // cannot be left to the rename, and the old content is checked as well.
  EXPECT_THROW(ini.UpdateFile(), EFileError);
  EXPECT_EQ(Slurp(path), "[S]\r\nA=1\r\n");
}

TEST_F(IniWriteFiles, AFileThatExistsButCannotBeReadIsAnErrorNotAnEmptyFile) {
  // A folder in place of the file cannot be read by anyone.
  fs::create_directory(Path("options.ini"));
  // If an unreadable file were taken for an empty one, the next UpdateFile could replace the
  // user's settings with almost nothing.
  EXPECT_THROW(TMemINIHexFile ini(Path("options.ini")), EFileError);
}

}  // namespace
}  // namespace korvix
