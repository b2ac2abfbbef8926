/*
 * These tests pin how the editor's settings travel between options.ini and a TEditorConfig.
 * Constructing a config reads the file, fills gaps with defaults and writes the result back at
 * once, so a test usually writes a text, calls Create and then looks at both the getters and the
 * file's new text. Setters touch memory and mark the config changed; Save writes it out and clears
 * the mark. The later tests cover the recent list, restoring defaults and writes that fail. The
 * tests share no files, as the fixture is built anew for each one.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/editor_config.h"
#include "config/play_defaults.h"
#include "fixtures/temp_dir.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

// The whole file is compared byte for byte, so key order, CRLF line ends and the blank line after
// each section all count. A new setting or a changed default has to be entered here at the place
// where it is written. The core's path is joined in from kDefaultNESCore because it differs with
// the architecture built for.
const std::string kFreshFile =
    "[LeftText]\r\nR=255\r\nG=0\r\nB=0\r\nA=255\r\n\r\n"
    "[MidText]\r\nR=0\r\nG=255\r\nB=0\r\nA=255\r\n\r\n"
    "[Gridline]\r\nR=255\r\nG=255\r\nB=255\r\nA=255\r\n\r\n"
    "[SpecOutline]\r\nR=255\r\nG=0\r\nB=0\r\nA=255\r\n\r\n"
    "[General]\r\n"
    "Palette=fx3nespal.pal\r\n"
    "Gridlines=1\r\n"
    "DispMidLeftText=1\r\n"
    "DataFile=Ms. Pac-Man (U) (Namco).ini\r\n"
    "EmulatorPath=\r\n"
    "EmuFileSettings=0\r\n"
    "Backup=1\r\n"
    "EmuDisplaySaveWarning=1\r\n"
    "LastPalTilEd=0\r\n"
    "LastPalTSA=0\r\n"
    "LastPalTitle=0\r\n"
    "MapperWarnings=1\r\n"
    "AutoCheck=1\r\n"
    "DisableEnemyDeletePrompt=0\r\n"
    "AutoObjMode=1\r\n"
    "IconTrans=0\r\n"
    "IconOpaque=200\r\n"
    "MirrorLevels=0\r\n"
    "MazeErrorSaveWarning=1\r\n"
    "Zoom=2\r\n"
    "ClassicShortcuts=0\r\n"
    "\r\n"
    "[Recent]\r\nRecentFile0=\r\nRecentFile1=\r\nRecentFile2=\r\nRecentFile3=\r\nRecentFile4=\r\n"
    "\r\n"
    "[IPS]\r\nOriginal=\r\nOutput=\r\nPatchFormat=0\r\n\r\n"
    "[PlayTest]\r\nCore=" +
    std::string(kDefaultNESCore) + "\r\nKeys=\r\n\r\n";

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and no
// options.ini in it. The helpers are const because they change only files, not the fixture.
class EditorConfig : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // A ROM file that exists, so that the recent list keeps it.
  std::string Rom(const std::string& name) const {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned.
    std::ofstream(File(name)) << "NES";
    return File(name);
  }
  void WriteOptions(const std::string& text) const {
    // Binary mode keeps the \r\n of the test texts as they are; text mode on Windows would turn
    // each \n into \r\n again.
    std::ofstream(options_, std::ios::binary) << text;
  }
  std::string Options() const {
    const auto bytes = ReadWholeFile(options_);
    return std::string(bytes.begin(), bytes.end());
  }
  // Calling this twice in a test is a reload: the second object knows only what the first one left
  // in the file.
  TEditorConfig Create() const { return TEditorConfig(options_, dir_.string()); }

  // The order of these three members matters, since members are initialised as declared: dir_
  // needs temp_, and options_ calls File, which reads dir_.
  fixtures::TTempDir temp_{"korvix-config"};
  fs::path dir_ = temp_.Path();
  std::string options_ = File("options.ini");
};

// The default core is where the Debian package puts it for the architecture built
// for: the libretro folder of the system's library folder (its multiarch folder,
// or lib where there is none).
TEST(PlayDefaults, TheCoreIsInTheLibretroFolderOfTheSystemLibraries) {
  // The build passes this macro in. An empty value stands for a system without a multiarch folder,
  // where the path starts at /usr/lib directly.
  const std::string architecture = KORVIX_TEST_LIBRARY_ARCHITECTURE;
  const std::string folder = architecture.empty() ? "/usr/lib" : "/usr/lib/" + architecture;
  EXPECT_EQ(std::string(kDefaultNESCore), folder + "/libretro/nestopia_libretro.so");
  if (architecture == "x86_64-linux-gnu") {
    EXPECT_STREQ(kDefaultNESCore, "/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so");
  }
}

TEST_F(EditorConfig, StartingWithoutAFileWritesEveryDefaultInOrder) {
  // The second argument is the folder that the palette and data file paths below are built on:
  // Resources/Palettes for the one, Resources for the other.
  TEditorConfig config(options_, "/opt/korvix");
  EXPECT_EQ(Options(), kFreshFile);
  EXPECT_FALSE(config.Changed());
  EXPECT_TRUE(config.StartupSaveError().empty());
  // Colours are packed as 0xAARRGGBB, so R=255, G=0, B=0, A=255 in the file becomes 0xFFFF0000.
  EXPECT_EQ(config.LeftText(), 0xFFFF0000u);
  EXPECT_EQ(config.MidText(), 0xFF00FF00u);
  EXPECT_EQ(config.Gridline(), 0xFFFFFFFFu);
  EXPECT_EQ(config.SpecOutline(), 0xFFFF0000u);
  EXPECT_TRUE(config.ShowGridlines());
  EXPECT_EQ(config.IconOpaque(), 200);
  EXPECT_EQ(config.MapperWarnings(), 1);
  EXPECT_EQ(config.RecentFileCount(), 0);
  EXPECT_EQ(config.PaletteFilePath(), "/opt/korvix/Resources/Palettes/fx3nespal.pal");
  EXPECT_EQ(config.DataFilePath(), "/opt/korvix/Resources/Ms. Pac-Man (U) (Namco).ini");
}

TEST_F(EditorConfig, EverySettingSurvivesASaveAndALoad) {
  // The ROM has to exist on disk, as loading blanks recent entries whose file is gone and the
  // check of RecentFile(0) would then fail.
  const std::string rom = Rom("game.nes");
  {
    // The values differ from the defaults, so a setting that was not saved or not read back shows
    // up as its default below. The block ends this object before the file is loaded again.
    TEditorConfig config = Create();
    config.SetLeftText(0x80112233);
    config.SetMidText(0x01020304);
    config.SetGridline(0x00FFFFFF);
    config.SetPalette("other.pal");
    config.SetGridlines(false);
    config.SetDataFile("demo.ini");
    config.SetBackup(false);
    config.SetEmulatorPath("/usr/bin/fceux");
    config.SetEmuFileSettings(2);
    config.SetEmuDisplaySaveWarning(false);
    config.SetLastPalTSA(3);
    config.SetMapperWarnings(2);
    config.SetAutoCheck(false);
    config.SetIPSOriginal("/roms/clean.nes");
    config.SetIPSOutput("/roms/hack.ips");
    config.SetPatchFormat(2);
    config.SetIconTrans(true);
    config.SetIconOpaque(17);
    config.SetMirrorLevels(true);
    config.SetMazeErrorSaveWarning(false);
    config.SetZoom(5);
    config.SetClassicShortcuts(true);
    config.AddRecentFile(rom);
    config.Save();
    EXPECT_FALSE(config.Changed());
  }
  const TEditorConfig config = Create();
  EXPECT_EQ(config.LeftText(), 0x80112233u);
  EXPECT_EQ(config.MidText(), 0x01020304u);
  EXPECT_EQ(config.Gridline(), 0x00FFFFFFu);
  EXPECT_EQ(config.Palette(), "other.pal");
  EXPECT_FALSE(config.Gridlines());
  EXPECT_FALSE(config.ShowGridlines());
  EXPECT_EQ(config.DataFile(), "demo.ini");
  EXPECT_FALSE(config.Backup());
  EXPECT_EQ(config.EmulatorPath(), "/usr/bin/fceux");
  EXPECT_EQ(config.EmuFileSettings(), 2);
  EXPECT_FALSE(config.EmuDisplaySaveWarning());
  EXPECT_EQ(config.LastPalTSA(), 3);
  EXPECT_EQ(config.MapperWarnings(), 2);
  EXPECT_FALSE(config.AutoCheck());
  EXPECT_EQ(config.IPSOriginal(), "/roms/clean.nes");
  EXPECT_EQ(config.IPSOutput(), "/roms/hack.ips");
  EXPECT_EQ(config.PatchFormat(), 2);
  EXPECT_TRUE(config.IconTrans());
  EXPECT_EQ(config.IconOpaque(), 17);
  EXPECT_TRUE(config.MirrorLevels());
  EXPECT_FALSE(config.MazeErrorSaveWarning());
  EXPECT_EQ(config.Zoom(), 5);
  EXPECT_TRUE(config.ClassicShortcuts());
  EXPECT_EQ(config.RecentFile(0), rom);
  // 0x80112233 is split into its bytes for the file: A=0x80=128, R=0x11=17, G=0x22=34, B=0x33=51.
  EXPECT_NE(Options().find("[LeftText]\r\nR=17\r\nG=34\r\nB=51\r\nA=128\r\n"), std::string::npos);
}

TEST_F(EditorConfig, EverySetterMarksChangedButTheGridLineToggleDoesNot) {
  TEditorConfig config = Create();
  // Many of these pass what a fresh config already holds, such as 200 for IconOpaque or 2 for
  // Zoom, which shows that the mark depends on the call and not on a difference in value.
  const std::vector<std::function<void()>> setters = {
      [&] { config.SetLeftText(1); },
      [&] { config.SetMidText(1); },
      [&] { config.SetGridline(1); },
      [&] { config.SetPalette("p"); },
      [&] { config.SetGridlines(true); },
      [&] { config.SetDataFile("d"); },
      [&] { config.SetBackup(true); },
      [&] { config.SetEmulatorPath("e"); },
      [&] { config.SetEmuFileSettings(0); },
      [&] { config.SetEmuDisplaySaveWarning(true); },
      [&] { config.SetLastPalTSA(0); },
      [&] { config.SetMapperWarnings(1); },
      [&] { config.SetAutoCheck(true); },
      [&] { config.SetIPSOriginal(""); },
      [&] { config.SetIPSOutput(""); },
      [&] { config.SetIconTrans(false); },
      [&] { config.SetIconOpaque(200); },
      [&] { config.SetMirrorLevels(false); },
      [&] { config.SetPatchFormat(0); },
      [&] { config.SetMazeErrorSaveWarning(true); },
      [&] { config.SetZoom(2); },
      [&] { config.SetClassicShortcuts(false); },
      [&] { config.AddRecentFile("/x.nes"); }};
  for (size_t i = 0; i < setters.size(); ++i) {
    // Saving clears the mark before each setter, so a setter that forgets to set it can't hide
    // behind the one before.
    config.Save();
    ASSERT_FALSE(config.Changed());
    setters[i]();  // same value as before: no comparison
    EXPECT_TRUE(config.Changed()) << "setter " << i;
  }
  config.Save();
  // The shown state is separate from the stored setting: switching it off leaves Gridlines true,
  // and a newly loaded config takes its shown state from the file again.
  config.SetShowGridlines(false);
  EXPECT_FALSE(config.Changed());
  EXPECT_FALSE(config.ShowGridlines());
  EXPECT_TRUE(config.Gridlines());
  EXPECT_TRUE(Create().ShowGridlines());
}

TEST_F(EditorConfig, APatchFormatOutsideTheThreeChoicesReadsAsIps) {
  for (const char* value : {"3", "-1", "255", "x"}) {
    WriteOptions(std::string("[IPS]\r\nPatchFormat=") + value + "\r\n");
    EXPECT_EQ(Create().PatchFormat(), 0) << value;
  }
  // Section and key names are matched without regard to case, and 1 is a valid format, so this
  // also shows that the zeros above came from the values and not from an unread key.
  WriteOptions("[ips]\r\npatchformat=1\r\n");
  EXPECT_EQ(Create().PatchFormat(), 1);
}

TEST_F(EditorConfig, AZoomMissingOrOutsideOneToSixReadsAsTwoAndSettingKeepsItInRange) {
  // Files written before the key existed show the maze doubled, as it always was.
  WriteOptions("[General]\r\nGridlines=1\r\n");
  EXPECT_EQ(Create().Zoom(), 2);
  // Reading does not clamp: 7 gives the default 2, not the nearest limit 6. The setter below does
  // clamp, so 9 becomes 6 and 0 becomes 1.
  for (const auto& [text, zoom] : std::vector<std::pair<std::string, int>>{
           {"1", 1}, {"6", 6}, {"0", 2}, {"7", 2}, {"-3", 2}, {"x", 2}, {"4", 4}}) {
    WriteOptions("[general]\r\nzoom=" + text + "\r\n");
    EXPECT_EQ(Create().Zoom(), zoom) << text;
  }
  TEditorConfig config = Create();
  config.SetZoom(9);
  EXPECT_EQ(config.Zoom(), 6);
  config.SetZoom(0);
  EXPECT_EQ(config.Zoom(), 1);
}

TEST_F(EditorConfig, LowerCaseEmuFileSettingsIsReadAndWrittenBackInPlace) {
  WriteOptions("[general]\r\nPalette=mine.pal\r\nemufilesettings=2\r\nGridlines=0\r\n");
  const TEditorConfig config = Create();
  EXPECT_EQ(config.EmuFileSettings(), 2);
  EXPECT_EQ(config.Palette(), "mine.pal");
  EXPECT_FALSE(config.Gridlines());
  const std::string text = Options();
  // The match is one unbroken piece of text: the key keeps its place between Palette and Gridlines
  // but takes the standard spelling, the section keeps its lower-case name, and the first missing
  // key follows the last one present.
  EXPECT_NE(text.find("[general]\r\nPalette=mine.pal\r\nEmuFileSettings=2\r\nGridlines=0\r\n"
                      "DispMidLeftText=1\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("emufilesettings"), std::string::npos);
}

TEST_F(EditorConfig, ColourPartsAreNotClampedAndEightBitSettingsKeepTheirLowBits) {
  // Gridline gives only R, so G, B and A come from the defaults. The 8-bit settings keep the value
  // modulo 256: 300 becomes 44, -1 becomes 255, and $102, which is hexadecimal for 258, becomes 2.
  // For a switch, any number other than zero tried here counts as true.
  WriteOptions(
      "[Gridline]\r\nR=300\r\n"
      "[LeftText]\r\nR=0\r\nG=0\r\nB=0\r\nA=0\r\n"
      "[General]\r\nIconOpaque=300\r\nMapperWarnings=-1\r\nLastPalTSA=$102\r\n"
      "Backup=2\r\nAutoCheck=maybe\r\nIconTrans=0x1\r\n");
  TEditorConfig config = Create();
  // 0xFF000000 + 300 * 0x10000 + 0xFF00 + 0xFF: the ninth bit of R carries into alpha.
  EXPECT_EQ(config.Gridline(), 0x002CFFFFu);
  // Four zeros are a colour like any other and are not taken for a missing entry.
  EXPECT_EQ(config.LeftText(), 0u);
  EXPECT_EQ(config.IconOpaque(), 44);
  EXPECT_EQ(config.MapperWarnings(), 255);
  EXPECT_EQ(config.LastPalTSA(), 2);
  EXPECT_TRUE(config.Backup());
  EXPECT_TRUE(config.AutoCheck());  // does not parse: the default
  EXPECT_TRUE(config.IconTrans());
  const std::string text = Options();
  // What is written back is the packed colour, not the text that was read: 0x002CFFFF splits into
  // A=0, R=0x2C=44, G=255, B=255.
  EXPECT_NE(text.find("[Gridline]\r\nR=44\r\nG=255\r\nB=255\r\nA=0\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("IconOpaque=44\r\n"), std::string::npos);
}

TEST_F(EditorConfig, CommentLinesDisappearWhileForeignKeysAndSectionsSurvive) {
  WriteOptions(
      "; written by hand\r\n"
      "[Mine]\r\nKeep=this\r\n"
      "[General]\r\n; about the palette\r\nPalette=a.pal\r\nForeign=1\r\n");
  // Constructing the config is enough to rewrite the file, so the temporary needs no Save.
  Create();
  const std::string text = Options();
  EXPECT_EQ(text.find(';'), std::string::npos);
  // rfind with position 0 can match only at the start, so a result of 0 means that the file begins
  // with this text. Missing keys of a section go after its foreign ones, and missing sections
  // after the existing ones.
  EXPECT_EQ(text.rfind("[Mine]\r\nKeep=this\r\n\r\n[General]\r\nPalette=a.pal\r\nForeign=1\r\n"
                       "Gridlines=1\r\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("\r\n\r\n[LeftText]\r\n"), std::string::npos);
}

TEST_F(EditorConfig, NotesWithoutAnEqualsSignSurviveInTheirPlaces) {
  WriteOptions(
      "[General]\r\nPalette=a.pal\r\nuse the dark palette at night\r\nForeign=1\r\n"
      "[Emulator]\r\nfceux from Debian\r\n");
  TEditorConfig config = Create();
  // The change and the second Save put the notes through another write, besides the one made at
  // construction.
  config.SetMirrorLevels(true);
  config.Save();
  const std::string text = Options();
  EXPECT_EQ(
      text.rfind("[General]\r\nPalette=a.pal\r\nuse the dark palette at night\r\nForeign=1\r\n", 0),
      0u)
      << text;
  EXPECT_NE(text.find("[Emulator]\r\nfceux from Debian\r\n"), std::string::npos) << text;
}

TEST_F(EditorConfig, RecentFilesMoveToTheFrontAndTheSixthDropsTheLast) {
  TEditorConfig config = Create();
  config.AddRecentFile("/roms/P.nes");
  config.AddRecentFile("/roms/Q.nes");
  config.AddRecentFile("/roms/P.nes");
  EXPECT_EQ(config.RecentFile(0), "/roms/P.nes");
  EXPECT_EQ(config.RecentFile(1), "/roms/Q.nes");
  EXPECT_EQ(config.RecentFileCount(), 2);
  // From P, Q the four additions give 1 P Q, then 2 1 P Q, then 3 2 1 P Q, and the fourth pushes Q
  // out of the five slots.
  for (const char* name : {"/r/1", "/r/2", "/r/3", "/r/4"}) config.AddRecentFile(name);
  const std::array<std::string, 5> expected = {"/r/4", "/r/3", "/r/2", "/r/1", "/roms/P.nes"};
  EXPECT_EQ(config.RecentFiles(), expected);
  config.AddRecentFile("/r/4");  // already first: nothing moves
  EXPECT_EQ(config.RecentFiles(), expected);
  // P comes from the last slot, so the four entries before it move down by one and none is lost.
  config.AddRecentFile("/roms/P.nes");
  EXPECT_EQ(config.RecentFiles(),
            (std::array<std::string, 5>{"/roms/P.nes", "/r/4", "/r/3", "/r/2", "/r/1"}));
  EXPECT_EQ(config.RecentFile(5), "");
  EXPECT_EQ(config.RecentFile(-1), "");
}

TEST_F(EditorConfig, EmptySlotsMoveLikeEntriesAndVanishedRomsArePrunedAtStart) {
  const std::string p = Rom("P.nes");
  const std::string q = Rom("Q.nes");
  // Slot 1 names a file that doesn't exist, slot 3 has no key and slot 4 names a folder, which
  // does not count as a ROM.
  WriteOptions("[Recent]\r\nRecentFile0=" + p + "\r\nRecentFile1=" + File("gone.nes") +
               "\r\nRecentFile2=" + q + "\r\nRecentFile4=" + dir_.string() + "\r\n");
  TEditorConfig config = Create();
  // A pruned entry leaves an empty slot behind; the entries after it don't move up.
  EXPECT_EQ(config.RecentFiles(), (std::array<std::string, 5>{p, "", q, "", ""}));
  EXPECT_NE(Options().find("RecentFile1=\r\n"), std::string::npos);
  // The new path needs no file, as existence is checked on loading and not on adding. The whole
  // list shifts by one, gap included, and the empty last slot drops off. The count of 3 leaves out
  // empty slots.
  config.AddRecentFile("/new/N.nes");
  EXPECT_EQ(config.RecentFiles(), (std::array<std::string, 5>{"/new/N.nes", p, "", q, ""}));
  EXPECT_EQ(config.RecentFileCount(), 3);
}

// A ROM is listed once, under its absolute, normal path, whatever folder a path was
// given from or how it was written.
TEST_F(EditorConfig, RecentPathsAreAbsoluteAndNormalAndListedOnce) {
  // The current folder belongs to the whole process, so it is kept here and put back at the end
  // for the tests that run afterwards.
  const fs::path before = fs::current_path();
  fs::create_directories(dir_ / "roms");
  fs::current_path(dir_);
  TEditorConfig config = Create();
  const std::string rom = (dir_ / "roms" / "demo.nes").string();
  config.AddRecentFile("roms/demo.nes");
  EXPECT_EQ(config.RecentFile(0), rom);
  config.AddRecentFile("/elsewhere/other.nes");
  for (const std::string& same :
       {std::string("./roms/demo.nes"), std::string("roms/../roms/demo.nes"),
        (dir_ / "roms" / "." / "demo.nes").string(), (dir_ / "roms//demo.nes").string()}) {
    config.AddRecentFile(same);
    EXPECT_EQ(config.RecentFile(0), rom) << same;
    EXPECT_EQ(config.RecentFileCount(), 2) << same;
  }
  // From another folder the same relative name is another ROM.
  fs::current_path(dir_ / "roms");
  config.AddRecentFile("roms/demo.nes");
  EXPECT_EQ(config.RecentFile(0), (dir_ / "roms" / "roms" / "demo.nes").string());
  EXPECT_EQ(config.RecentFileCount(), 3);
  fs::current_path(before);
}

// An entry stored relative or unnormal by an older options.ini is found by the file
// it names, and replaced by the whole path.
TEST_F(EditorConfig, AStoredRelativeEntryIsFoundAndMadeWhole) {
  const fs::path before = fs::current_path();
  const std::string p = Rom("P.nes");
  const std::string q = Rom("Q.nes");
  fs::current_path(dir_);
  // The relative entry survives loading because the current folder is now the one holding P.nes.
  // Adding the full path then has to find slot 1 and move it to the front; a comparison of the
  // texts alone would list the ROM twice.
  WriteOptions("[Recent]\r\nRecentFile0=" + q + "\r\nRecentFile1=./P.nes\r\n");
  TEditorConfig config = Create();
  config.AddRecentFile(p);
  EXPECT_EQ(config.RecentFiles(), (std::array<std::string, 5>{p, q, "", "", ""}));
  fs::current_path(before);
}

TEST_F(EditorConfig, RecentPathsDifferingInCaseFollowTheFileSystem) {
  TEditorConfig config = Create();
  config.AddRecentFile("/roms/Game.nes");
  config.AddRecentFile("/roms/other.nes");
  config.AddRecentFile("/roms/game.nes");
#if defined(_WIN32) || defined(__APPLE__)
  EXPECT_EQ(config.RecentFile(0), "/roms/Game.nes");  // the stored spelling
  EXPECT_EQ(config.RecentFileCount(), 2);
#else
  EXPECT_EQ(config.RecentFile(0), "/roms/game.nes");  // another file on this system
  EXPECT_EQ(config.RecentFileCount(), 3);
#endif
}

TEST_F(EditorConfig, RestoreDefaultsKeepsDataFileRecentListAndLastPalettes) {
  const std::string rom = Rom("game.nes");
  // Each value here differs from its default, so the checks can tell what was reset from what was
  // kept.
  WriteOptions(
      "[General]\r\nDataFile=demo.ini\r\nLastPalTilEd=5\r\nLastPalTSA=2\r\nLastPalTitle=7\r\n"
      "Palette=x.pal\r\nIconOpaque=9\r\nMirrorLevels=1\r\nDisableEnemyDeletePrompt=1\r\n"
      "AutoObjMode=0\r\nDispMidLeftText=0\r\nClassicShortcuts=1\r\n"
      "[SpecOutline]\r\nR=1\r\n[Recent]\r\nRecentFile0=" +
      rom + "\r\n[IPS]\r\nOriginal=/o.nes\r\n");
  TEditorConfig config = Create();
  config.SetShowGridlines(false);
  config.SetEmulatorPath("/emu");
  config.Save();
  EXPECT_TRUE(config.ClassicShortcuts());
  // No Save follows, yet Changed has to be false afterwards. The shown grid line state is kept
  // too, along with the data file, recent list and last palettes.
  config.RestoreDefaults();
  EXPECT_FALSE(config.Changed());
  EXPECT_EQ(config.DataFile(), "demo.ini");
  EXPECT_EQ(config.RecentFile(0), rom);
  EXPECT_EQ(config.LastPalTilEd(), 5);
  EXPECT_EQ(config.LastPalTSA(), 2);
  EXPECT_EQ(config.LastPalTitle(), 7);
  EXPECT_FALSE(config.ShowGridlines());
  EXPECT_EQ(config.Palette(), "fx3nespal.pal");
  EXPECT_EQ(config.IconOpaque(), 200);
  EXPECT_FALSE(config.MirrorLevels());
  EXPECT_FALSE(config.DisableEnemyDeletePrompt());
  EXPECT_TRUE(config.AutoObjMode());
  EXPECT_TRUE(config.DispMidLeftText());
  EXPECT_EQ(config.SpecOutline(), 0xFFFF0000u);
  EXPECT_EQ(config.EmulatorPath(), "");
  EXPECT_EQ(config.IPSOriginal(), "");
  EXPECT_FALSE(config.ClassicShortcuts());
}

TEST_F(EditorConfig, AFailedWriteNamesThePathKeepsChangedAndTheStoreUsable) {
  // Its parent is a regular file, so the write fails for every user, root included.
  std::ofstream(File("plain")) << "x";
  const std::string bad = File("plain") + "/options.ini";
  TEditorConfig config(bad, dir_.string());
  // A failed write at construction does not throw: the object stays usable, holds the message in
  // StartupSaveError and remains marked as changed. An explicit Save throws EFileError instead.
  EXPECT_NE(config.StartupSaveError().find(bad), std::string::npos) << config.StartupSaveError();
  EXPECT_TRUE(config.Changed());
  config.SetIconOpaque(7);
  try {
    config.Save();
    ADD_FAILURE() << "no error";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
  }
  EXPECT_TRUE(config.Changed());
  EXPECT_EQ(config.IconOpaque(), 7);
  config.AddRecentFile("/r.nes");
  EXPECT_EQ(config.RecentFile(0), "/r.nes");
}

TEST_F(EditorConfig, AReadOnlyFolderOrFileIsAWriteError) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
#endif
  TEditorConfig config = Create();
  // Only the file is read-only here while its folder can still be written, so Save has to respect
  // the file's own permission.
  fs::permissions(options_, fs::perms::owner_read);
  config.SetBackup(false);
  EXPECT_THROW(config.Save(), EFileError);
  EXPECT_TRUE(config.Changed());
  // The file is made writable again first, so that the second failure can come only from the
  // folder. The folder keeps its execute permission, without which Options could not open the file
  // inside it.
  fs::permissions(options_, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(config.Save(), EFileError);
  EXPECT_TRUE(config.Changed());
  // Both failed saves leave the earlier content whole, still with Backup=1.
  EXPECT_EQ(Options(), kFreshFile);
}

}  // namespace
}  // namespace korvix
