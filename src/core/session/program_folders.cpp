/*
 * Works out where the program's own files live, once and at construction; afterwards the path
 * methods only join names onto the stored folders. EnvironmentInputs gathers the process's
 * surroundings into a TInputs, and the constructor turns that into either one portable folder or
 * separate config, data, state and resource folders. Paths travel as UTF-8 strings and become
 * native paths only for file system work. Resolving creates nothing on disk, so a writer calls
 * Prepare on the target folder first.
 */
#include "session/program_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/environment.h"
#include "platform/native_path.h"
#include "platform/process_info.h"
#include "rom/errors.h"

#ifndef KORVIX_RESOURCES_FROM_BINDIR
// Taken relative to the executable's folder, unless the build defines its own value. An absolute
// value works too, because joining an absolute path drops the folder before it.
#define KORVIX_RESOURCES_FROM_BINDIR "../share/korvix/Resources"
#endif

namespace korvix {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "korvix";
constexpr const char* kWindowsAppFolder = "Korvix";

// Makes a path absolute and resolves "." and ".." by text alone, so the path need not exist and
// symbolic links are not followed. An empty path stays empty instead of turning into the working
// folder.
std::string Clean(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  fs::path absolute = fs::absolute(NativePath(path), error);
  // Without a working folder to resolve against, the path is still normalised, but may stay
  // relative.
  if (error) absolute = NativePath(path);
  absolute = absolute.lexically_normal();
  // No separator at the end, except the one of a root ("/", "C:\\").
  while (absolute.has_relative_path() && absolute.filename().empty()) {
    // "/opt/korvix/" has an empty file name after its last separator, and its parent path is
    // "/opt/korvix". Folders can then be compared as plain strings.
    absolute = absolute.parent_path();
  }
  return Utf8Path(absolute);
}

std::string Join(const std::string& folder, const std::string& name) {
  return Utf8Path(NativePath(folder) / NativePath(name));
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(NativePath(path), error);
}

// False for a plain file of that name and for a lookup that fails; a link to a folder counts as a
// folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(NativePath(path), error);
}

// A base folder from the environment: the variable when it holds an absolute path
// (relative ones are to be ignored), else the default under the home folder.
std::string BaseFolder(const std::string& variable, const std::string& home, const char* fallback) {
  // With XDG_CONFIG_HOME set to "conf" and the home /home/user, the result is /home/user/.config,
  // not a folder below the working one.
  if (!variable.empty() && NativePath(variable).is_absolute()) return Clean(variable);
  return Clean(Join(home, fallback));
}

}  // namespace

std::string TProgramFolders::ExecutableFolder() {
  const std::string exe = TProcessInfo::ExecutablePath();
  if (exe.empty()) {
    std::error_code error;
    // If the working folder cannot be read either, this gives "" and does not throw.
    return Utf8Path(fs::current_path(error));
  }
  return Utf8Path(NativePath(exe).parent_path());
}

TProgramFolders::TInputs TProgramFolders::EnvironmentInputs() {
  TInputs inputs;
  inputs.ExecutableFolder = ExecutableFolder();
  inputs.KorvixHome = TEnvironment::Variable("KORVIX_HOME");
  inputs.Home = TEnvironment::HomeFolder();
#ifdef _WIN32
  inputs.WindowsFolders = true;
  inputs.ConfigHome = TEnvironment::Variable("APPDATA");
  inputs.DataHome = TEnvironment::Variable("LOCALAPPDATA");
  // Windows has no separate state folder here, so recovery files share the Korvix folder with the
  // backups.
  inputs.StateHome = inputs.DataHome;
#else
  inputs.ConfigHome = TEnvironment::Variable("XDG_CONFIG_HOME");
  inputs.DataHome = TEnvironment::Variable("XDG_DATA_HOME");
  inputs.StateHome = TEnvironment::Variable("XDG_STATE_HOME");
  inputs.DataDirs = TEnvironment::Variable("XDG_DATA_DIRS");
#endif
  return inputs;
}

// Goes through the private default constructor, so neither KORVIX_HOME nor a marker file is looked
// at.
TProgramFolders TProgramFolders::PortableIn(const std::string& folder) {
  TProgramFolders folders;
  folders.SetPortable(Clean(folder));
  return folders;
}

// Expects a folder that has been through Clean already. homeFolder_ stays empty, and Resources is
// taken as the one candidate without checking that it exists.
void TProgramFolders::SetPortable(const std::string& folder) {
  portable_ = true;
  programFolder_ = folder;
  configFolder_ = folder;
  dataFolder_ = folder;
  stateFolder_ = folder;
  resourcesFolder_ = Join(folder, "Resources");
  resourcesCandidates_ = {resourcesFolder_};
}

// The order of the tests is the precedence: KORVIX_HOME wins over the files beside the executable,
// and only when neither applies are the installed folders worked out.
TProgramFolders::TProgramFolders(const TInputs& inputs) {
  const std::string exeFolder = Clean(inputs.ExecutableFolder);
  if (!inputs.KorvixHome.empty()) {
    SetPortable(Clean(inputs.KorvixHome));
    return;
  }
  // Either name is enough, and only its presence counts: an empty portable.txt works.
  if (Exists(Join(exeFolder, "options.ini")) || Exists(Join(exeFolder, "portable.txt"))) {
    SetPortable(exeFolder);
    return;
  }
  portable_ = false;
  programFolder_ = exeFolder;
  homeFolder_ = Clean(inputs.Home);
  if (inputs.WindowsFolders) {
    // The settings roam with the user (AppData\Roaming); backups, the maze table and
    // recovery files stay on this machine (AppData\Local). Resources ship beside the
    // program.
    configFolder_ =
        Join(BaseFolder(inputs.ConfigHome, inputs.Home, "AppData/Roaming"), kWindowsAppFolder);
    dataFolder_ =
        Join(BaseFolder(inputs.DataHome, inputs.Home, "AppData/Local"), kWindowsAppFolder);
    stateFolder_ =
        Join(BaseFolder(inputs.StateHome, inputs.Home, "AppData/Local"), kWindowsAppFolder);
    resourcesCandidates_.push_back(Join(exeFolder, "Resources"));
    resourcesFolder_ = resourcesCandidates_[0];
    return;
  }
  configFolder_ = Join(BaseFolder(inputs.ConfigHome, inputs.Home, ".config"), kAppFolder);
  dataFolder_ = Join(BaseFolder(inputs.DataHome, inputs.Home, ".local/share"), kAppFolder);
  stateFolder_ = Join(BaseFolder(inputs.StateHome, inputs.Home, ".local/state"), kAppFolder);

  resourcesCandidates_.push_back(Join(exeFolder, "Resources"));
  // Clean folds the "..": from /usr/bin the default gives /usr/share/korvix/Resources. The
  // duplicate test below compares text and relies on this form.
  resourcesCandidates_.push_back(Clean(Join(exeFolder, KORVIX_RESOURCES_FROM_BINDIR)));
  const std::string dataDirs =
      inputs.DataDirs.empty() ? std::string("/usr/local/share:/usr/share") : inputs.DataDirs;
  size_t start = 0;
  while (start <= dataDirs.size()) {
    // After the last colon find returns npos, which min cuts to the length. For "/a:/b" the passes
    // take 0 to 2 and 3 to 5; start is then 6, past the size of 5, and the loop ends.
    const size_t end = std::min(dataDirs.find(':', start), dataDirs.size());
    const std::string dir = dataDirs.substr(start, end - start);
    // Empty and relative entries are passed over.
    if (!dir.empty() && dir.front() == '/') {
      const std::string candidate = Clean(Join(Join(dir, kAppFolder), "Resources"));
      bool known = false;
      for (const std::string& seen : resourcesCandidates_) known = known || seen == candidate;
      // For an executable in /usr/bin, the entry /usr/share repeats the installation's own
      // candidate and is dropped, so the list names each folder once.
      if (!known) resourcesCandidates_.push_back(candidate);
    }
    start = end + 1;
  }
  // With none there, the installation's own folder is named in the messages of
  // whatever then fails to open.
  resourcesFolder_ = resourcesCandidates_[1];
  // Order is priority: the first existing folder wins, and the search stops there.
  for (const std::string& candidate : resourcesCandidates_) {
    if (IsFolder(candidate)) {
      resourcesFolder_ = candidate;
      break;
    }
  }
}

std::string TProgramFolders::OptionsPath() const {
  return Join(configFolder_, "options.ini");
}

std::string TProgramFolders::BackupsFolder() const {
  return Join(dataFolder_, "Backups");
}

std::string TProgramFolders::LevelInfoPath() const {
  return Join(dataFolder_, "levelinfo.txt");
}

std::string TProgramFolders::EmulatorIconPath() const {
  return Join(configFolder_, "emu.ico");
}

std::string TProgramFolders::ResourcePath(const std::string& name) const {
  return Join(resourcesFolder_, name);
}

// Looks at the disk on each call, so a copy saved while the program runs is found the next time.
std::string TProgramFolders::MirrorSetupPath() const {
  const std::string edited = MirrorSetupSavePath();
  if (!portable_ && !Exists(edited)) return ResourcePath("MirrorSetup.ini");
  return edited;
}

std::string TProgramFolders::MirrorSetupSavePath() const {
  if (portable_) return ResourcePath("MirrorSetup.ini");
  return Join(configFolder_, "MirrorSetup.ini");
}

void TProgramFolders::Prepare(const std::string& folder) const {
  if (!portable_) MakeFolder(folder);
}

void TProgramFolders::MakeFolder(const std::string& folder) {
  std::error_code error;
  // The return value is not used, since false also means that the folder was there already. The
  // error and a fresh look at the path decide instead.
  fs::create_directories(NativePath(folder), error);
  if (error || !IsFolder(folder)) {
    throw EFileError("Cannot create the folder \"" + folder + "\": " +
                     (error ? error.message() : std::string("a file of that name is in the way")));
  }
}

}  // namespace korvix
