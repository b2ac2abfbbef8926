#include "session/preferences_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "rom/atomic_write.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::TTempDir;

TEST(PreferencesView, WithoutOptionsIniEveryDefaultOfTheStoreAndNoFileMade) {
  TTempDir dir;
  const TProgramFolders folders = TProgramFolders::PortableIn(dir.Path().string());
  const TPreferencesView view(folders);
  // The same defaults as a store the editor creates in another folder.
  TTempDir other;
  const TEditorConfig store(other.File("options.ini"), other.Path().string());
  EXPECT_EQ(view.Settings().DataFile(), store.DataFile());
  EXPECT_EQ(view.Settings().Palette(), store.Palette());
  EXPECT_EQ(view.Settings().Gridline(), store.Gridline());
  EXPECT_EQ(view.Settings().IconTrans(), store.IconTrans());
  EXPECT_EQ(view.Settings().IconOpaque(), store.IconOpaque());
  EXPECT_EQ(view.Settings().MapperWarnings(), store.MapperWarnings());
  EXPECT_EQ(view.DataFile(), folders.ResourcePath(store.DataFile()));
  EXPECT_EQ(view.PaletteFile(), "");  // the default palette file is not there
  EXPECT_FALSE(fs::exists(folders.OptionsPath()));
}

TEST(PreferencesView, ReadsTheFileAsTheStoreDoesAndLeavesItAlone) {
  TTempDir dir;
  const TProgramFolders folders = TProgramFolders::PortableIn(dir.Path().string());
  // R=300 carries into the alpha byte, as the store composes colours; the file has a
  // comment and a foreign key that a write would change.
  const std::string text =
      "; kept\r\n[Gridline]\r\nR=300\r\nG=0\r\nB=0\r\nA=0\r\n"
      "[General]\r\nPalette=mine.pal\r\nMapperWarnings=2\r\nIconOpaque=300\r\nOdd=1\r\n";
  WriteFileAtomic(folders.OptionsPath(), text);
  fs::create_directories(folders.ResourcePath("Palettes"));
  WriteFileAtomic(folders.ResourcePath("Palettes/mine.pal"), std::string(192, '\0'));
  const TPreferencesView view(folders);
  EXPECT_EQ(view.Settings().Gridline(), 300u << 16);
  EXPECT_EQ(view.Settings().MapperWarnings(), 2);
  EXPECT_EQ(view.Settings().IconOpaque(), 44);  // the low 8 bits
  EXPECT_EQ(view.PaletteFile(), folders.ResourcePath("Palettes/mine.pal"));
  const std::vector<uint8_t> after = ReadWholeFile(folders.OptionsPath());
  EXPECT_EQ(std::string(after.begin(), after.end()), text);
}

}  // namespace
}  // namespace korvix
