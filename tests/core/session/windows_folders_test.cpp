#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "platform/native_path.h"
#include "session/program_folders.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

// Installed on Windows: the settings in %APPDATA%\Korvix, backups, the maze table and
// recovery files in %LOCALAPPDATA%\Korvix, Resources beside the program; without the
// variables, their usual places under the user's profile.
TEST(WindowsFolders, InstalledModeUsesAppDataAndLocalAppData) {
  fixtures::TTempDir tmp;
  const fs::path root = tmp.Path();
  const fs::path bin = root / NativePath("Program Files/Korvix");
  const fs::path profile = root / NativePath("Users/Zo\xC3\xAB");
  fs::create_directories(bin);
  fs::create_directories(bin / "Resources");
  TProgramFolders::TInputs inputs;
  inputs.WindowsFolders = true;
  inputs.ExecutableFolder = Utf8Path(bin);
  inputs.Home = Utf8Path(profile);
  inputs.DataDirs = "/usr/share";  // not a Windows notion: never looked at

  struct TCase {
    const char* Name;
    std::string AppData;
    std::string LocalAppData;
    fs::path Config;
    fs::path Data;
  };
  const TCase cases[] = {
      {"variables set", Utf8Path(profile / "Roaming"), Utf8Path(profile / "Local"),
       profile / "Roaming" / "Korvix", profile / "Local" / "Korvix"},
      {"variables unset", "", "", profile / "AppData" / "Roaming" / "Korvix",
       profile / "AppData" / "Local" / "Korvix"},
      {"relative variables are not used", "Roaming", "Local",
       profile / "AppData" / "Roaming" / "Korvix", profile / "AppData" / "Local" / "Korvix"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    inputs.ConfigHome = c.AppData;
    inputs.DataHome = c.LocalAppData;
    inputs.StateHome = c.LocalAppData;
    const TProgramFolders folders(inputs);
    EXPECT_FALSE(folders.IsPortable());
    EXPECT_EQ(NativePath(folders.ConfigFolder()), c.Config.lexically_normal());
    EXPECT_EQ(NativePath(folders.DataFolder()), c.Data.lexically_normal());
    EXPECT_EQ(NativePath(folders.StateFolder()), c.Data.lexically_normal());
    EXPECT_EQ(NativePath(folders.OptionsPath()), (c.Config / "options.ini").lexically_normal());
    EXPECT_EQ(NativePath(folders.BackupsFolder()), (c.Data / "Backups").lexically_normal());
    ASSERT_EQ(folders.ResourcesCandidates().size(), 1u);
    EXPECT_EQ(NativePath(folders.ResourcesFolder()), (bin / "Resources").lexically_normal());
  }

  // The zip's marker keeps everything beside the program, as on every system.
  std::ofstream(bin / "portable.txt") << "x";
  const TProgramFolders portable(inputs);
  EXPECT_TRUE(portable.IsPortable());
  EXPECT_EQ(NativePath(portable.ConfigFolder()), bin.lexically_normal());
}

}  // namespace
}  // namespace korvix
