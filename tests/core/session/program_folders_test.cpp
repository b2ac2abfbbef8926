/*
 * Checks where TProgramFolders places options, backups, state and resources, both in portable
 * mode, where one folder holds everything, and in installed mode, with its XDG folders and prefix.
 * The fixture lays out an installation under a temporary folder and hands environment values over
 * through TInputs instead of setting real variables. Tests adjust inputs_ or a copy of it, build a
 * TProgramFolders and compare the paths as plain strings. Where the choice depends on what exists,
 * files and folders are made on disk first.
 */
#include "session/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::TTempDir;

void Touch(const fs::path& path) {
  // An ofstream creates no folders and would fail silently without this step. A file already there
  // is cut down to the single byte.
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// An installation under <tmp>/prefix with its executable in bin/, a home folder and no
// XDG variables set.
class ProgramFoldersTest : public ::testing::Test {
 protected:
  ProgramFoldersTest() {
    fs::create_directories(Bin());
    fs::create_directories(Home());
    inputs_.ExecutableFolder = Bin();
    inputs_.Home = Home();
    // Absolute but absent folders, so that resources installed on the machine running the tests
    // cannot answer a lookup.
    inputs_.DataDirs = "/nonexistent/a:/nonexistent/b";
  }
  std::string Root() const { return tmp_.Path().string(); }
  std::string Bin() const { return Root() + "/prefix/bin"; }
  std::string Home() const { return Root() + "/home"; }
  // One level up from the program folder and down again: prefix/bin leads to
  // prefix/share/korvix/Resources. The constructor does not create it, so each test decides
  // whether it exists.
  std::string Shipped() const { return Root() + "/prefix/share/korvix/Resources"; }

  TTempDir tmp_;
  TProgramFolders::TInputs inputs_;
};

TEST_F(ProgramFoldersTest, PortableWhenTheProgramFolderHoldsAMarkerOrHasKorvixHome) {
  struct TCase {
    const char* Name;
    const char* MarkerFile;  // created in bin/, or nullptr
    bool SetHome;            // KORVIX_HOME names <tmp>/elsewhere
    const char* Expected;    // the one folder, relative to <tmp>
  };
  // The last row sets both triggers at once and expects elsewhere, not prefix/bin, which fixes
  // their order of precedence.
  const std::vector<TCase> cases = {
      {"marker file", "portable.txt", false, "prefix/bin"},
      {"options.ini of today", "options.ini", false, "prefix/bin"},
      {"KORVIX_HOME", nullptr, true, "elsewhere"},
      {"KORVIX_HOME over a marker", "portable.txt", true, "elsewhere"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rows share one bin/, so a marker left by an earlier row would make a later one portable
    // for the wrong reason. Removing a file that is not there returns false and does not throw.
    fs::remove(Bin() + "/portable.txt");
    fs::remove(Bin() + "/options.ini");
    if (c.MarkerFile != nullptr) Touch(Bin() + "/" + c.MarkerFile);
    TProgramFolders::TInputs inputs = inputs_;
    if (c.SetHome) inputs.KorvixHome = Root() + "/elsewhere";
    inputs.ConfigHome = Root() + "/xdg-config";  // ignored in portable mode
    const TProgramFolders folders(inputs);
    const std::string expected = Root() + "/" + c.Expected;
    EXPECT_TRUE(folders.IsPortable());
    EXPECT_EQ(folders.ProgramFolder(), expected);
    EXPECT_EQ(folders.OptionsPath(), expected + "/options.ini");
    EXPECT_EQ(folders.BackupsFolder(), expected + "/Backups");
    EXPECT_EQ(folders.LevelInfoPath(), expected + "/levelinfo.txt");
    EXPECT_EQ(folders.StateFolder(), expected);
    EXPECT_EQ(folders.ResourcesFolder(), expected + "/Resources");
    EXPECT_EQ(folders.MirrorSetupPath(), expected + "/Resources/MirrorSetup.ini");
    // Portable mode loads and saves the mirror table at one path; in installed mode the two can
    // differ.
    EXPECT_EQ(folders.MirrorSetupSavePath(), expected + "/Resources/MirrorSetup.ini");
  }
}

TEST_F(ProgramFoldersTest, InstalledModeUsesTheXdgFoldersOrTheirDefaults) {
  {
    SCOPED_TRACE("defaults under HOME");
    const TProgramFolders folders(inputs_);
    EXPECT_FALSE(folders.IsPortable());
    EXPECT_EQ(folders.ProgramFolder(), Bin());
    EXPECT_EQ(folders.HomeFolder(), Home());
    EXPECT_EQ(folders.OptionsPath(), Home() + "/.config/korvix/options.ini");
    EXPECT_EQ(folders.BackupsFolder(), Home() + "/.local/share/korvix/Backups");
    EXPECT_EQ(folders.LevelInfoPath(), Home() + "/.local/share/korvix/levelinfo.txt");
    EXPECT_EQ(folders.StateFolder(), Home() + "/.local/state/korvix");
  }
  {
    SCOPED_TRACE("variables set");
    TProgramFolders::TInputs inputs = inputs_;
    // The trailing slash must not double: /c/ has to give /c/korvix and not /c//korvix, which
    // would fail the string comparison.
    inputs.ConfigHome = Root() + "/c/";
    inputs.DataHome = Root() + "/d";
    inputs.StateHome = Root() + "/s";
    const TProgramFolders folders(inputs);
    EXPECT_EQ(folders.ConfigFolder(), Root() + "/c/korvix");
    EXPECT_EQ(folders.DataFolder(), Root() + "/d/korvix");
    EXPECT_EQ(folders.StateFolder(), Root() + "/s/korvix");
  }
  {
    SCOPED_TRACE("a relative variable is ignored");
    TProgramFolders::TInputs inputs = inputs_;
    // The XDG rules accept absolute paths only, so this value counts as unset and the default
    // under Home applies.
    inputs.ConfigHome = "relative/config";
    EXPECT_EQ(TProgramFolders(inputs).ConfigFolder(), Home() + "/.config/korvix");
  }
}

TEST_F(ProgramFoldersTest, ResourcesComeFromBesideTheProgramThenThePrefixThenXdgDataDirs) {
  const std::string dataDir1 = Root() + "/data1";
  const std::string dataDir2 = Root() + "/data2";
  // The relative entry in the middle must drop out, which leaves four candidates: two found from
  // the program folder and one for each absolute data folder.
  inputs_.DataDirs = dataDir1 + ":relative:" + dataDir2;
  {
    SCOPED_TRACE("none exists: the prefix's folder");
    const TProgramFolders folders(inputs_);
    // With no candidate on disk the answer is still a path, and it is the second candidate, not
    // the first.
    EXPECT_EQ(folders.ResourcesFolder(), Shipped());
    const std::vector<std::string> expected = {Bin() + "/Resources", Shipped(),
                                               dataDir1 + "/korvix/Resources",
                                               dataDir2 + "/korvix/Resources"};
    EXPECT_EQ(folders.ResourcesCandidates(), expected);
  }
  // The folders appear from the lowest priority to the highest, so each new one must take over
  // from the one before. In the opposite order the first would win throughout and the rest would
  // prove nothing. Every step builds a new TProgramFolders, so the checks do not depend on when
  // the lookup happens.
  fs::create_directories(dataDir2 + "/korvix/Resources");
  EXPECT_EQ(TProgramFolders(inputs_).ResourcesFolder(), dataDir2 + "/korvix/Resources");
  fs::create_directories(dataDir1 + "/korvix/Resources");
  EXPECT_EQ(TProgramFolders(inputs_).ResourcesFolder(), dataDir1 + "/korvix/Resources");
  fs::create_directories(Shipped());
  EXPECT_EQ(TProgramFolders(inputs_).ResourcesFolder(), Shipped());
  fs::create_directories(Bin() + "/Resources");
  EXPECT_EQ(TProgramFolders(inputs_).ResourcePath("data.dat"), Bin() + "/Resources/data.dat");
}

TEST_F(ProgramFoldersTest, InstalledMirrorTableIsTheShippedOneUntilTheUserHasACopy) {
  fs::create_directories(Shipped());
  Touch(Shipped() + "/MirrorSetup.ini");
  const TProgramFolders folders(inputs_);
  const std::string copy = Home() + "/.config/korvix/MirrorSetup.ini";
  EXPECT_EQ(folders.MirrorSetupPath(), Shipped() + "/MirrorSetup.ini");
  // Saving aims at the user's copy even before it exists, so the shipped table stays as it was
  // installed.
  EXPECT_EQ(folders.MirrorSetupSavePath(), copy);
  // The same object is used before and after this, so MirrorSetupPath must look at the disk on
  // each call and not remember its first answer.
  Touch(copy);
  EXPECT_EQ(folders.MirrorSetupPath(), copy);
}

TEST_F(ProgramFoldersTest, PortableInIgnoresTheEnvironment) {
  const TProgramFolders folders = TProgramFolders::PortableIn(Root() + "/chosen/");
  EXPECT_TRUE(folders.IsPortable());
  EXPECT_EQ(folders.OptionsPath(), Root() + "/chosen/options.ini");
  EXPECT_EQ(folders.ResourcesCandidates(), std::vector<std::string>{Root() + "/chosen/Resources"});
}

TEST_F(ProgramFoldersTest, MakeFolderCreatesParentsOnlyWhenInstalledAndNamesTheFolderItCannotMake) {
  const std::string deep = Root() + "/a/b/c";
  TProgramFolders::MakeFolder(deep);
  EXPECT_TRUE(fs::is_directory(deep));
  TProgramFolders::MakeFolder(deep);  // already there: nothing to do

  const std::string xdgConfig = Root() + "/xdg/config/korvix";
  const std::string portableChild = Root() + "/portable/Backups";
  TProgramFolders::TInputs inputs = inputs_;
  inputs.ConfigHome = Root() + "/xdg/config";
  TProgramFolders(inputs).Prepare(xdgConfig);
  EXPECT_TRUE(fs::is_directory(xdgConfig));
  // Not even the portable folder itself exists here, and Prepare must still return without
  // throwing.
  TProgramFolders::PortableIn(Root() + "/portable").Prepare(portableChild);
  EXPECT_FALSE(fs::exists(portableChild)) << "portable mode made a folder";

  Touch(Root() + "/file");
  try {
    TProgramFolders::MakeFolder(Root() + "/file");
    // FAIL records the failure and returns from the test; it does not throw, so the handler below
    // cannot swallow it.
    FAIL() << "a file in the way was taken for a folder";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(Root() + "/file"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace korvix
