#pragma once

#include <string>
#include <vector>

namespace korvix {

// Where the program keeps its own files and finds its resources, for the editor and
// korvix-cli alike.
//
// Portable mode keeps everything in one folder, as a program unpacked from an archive
// does: options.ini, MirrorSetup.ini, Backups/, levelinfo.txt, recovery files and
// Resources/. It applies when KORVIX_HOME names a folder (that folder is used), or when
// the executable's folder holds options.ini or the marker portable.txt (the build tree
// has one). Whether a folder is writable decides nothing.
//
// Installed mode follows the XDG base directories: options.ini and an edited
// MirrorSetup.ini in $XDG_CONFIG_HOME/korvix, Backups/ and levelinfo.txt in
// $XDG_DATA_HOME/korvix, recovery files in $XDG_STATE_HOME/korvix. Resources/ is the
// first folder that exists of: Resources next to the executable, share/korvix/Resources
// of the installation the executable belongs to, korvix/Resources under each folder of
// $XDG_DATA_DIRS.
//
// On Windows, installed mode keeps options.ini and MirrorSetup.ini in %APPDATA%\Korvix,
// Backups\, levelinfo.txt and recovery files in %LOCALAPPDATA%\Korvix, and finds
// Resources\ next to the executable.
class TProgramFolders {
 public:
  // What the folders are worked out from; FromEnvironment fills it from the process.
  struct TInputs {
    std::string ExecutableFolder;
    std::string KorvixHome;  // KORVIX_HOME, "" when unset
    std::string Home;        // HOME
    std::string ConfigHome;  // XDG_CONFIG_HOME, "" when unset
    std::string DataHome;    // XDG_DATA_HOME
    std::string StateHome;   // XDG_STATE_HOME
    std::string DataDirs;    // XDG_DATA_DIRS, a colon-separated list
    // The Windows folders: ConfigHome is then %APPDATA%, DataHome and StateHome are
    // %LOCALAPPDATA%, Home is %USERPROFILE% and DataDirs is not used.
    bool WindowsFolders = false;
  };

  explicit TProgramFolders(const TInputs& inputs);

  // The folders of this process: its executable and its environment.
  static TInputs EnvironmentInputs();
  // The folder of the running program (the working folder where it cannot be told).
  static std::string ExecutableFolder();
  static TProgramFolders FromEnvironment() { return TProgramFolders(EnvironmentInputs()); }
  // Portable mode in Folder, whatever the environment says (tests, a chosen folder).
  static TProgramFolders PortableIn(const std::string& folder);

  bool IsPortable() const { return portable_; }
  // The executable's folder, or in portable mode the folder everything is kept in.
  const std::string& ProgramFolder() const { return programFolder_; }
  // The user's home folder in installed mode ("" in portable mode).
  const std::string& HomeFolder() const { return homeFolder_; }
  const std::string& ConfigFolder() const { return configFolder_; }
  const std::string& DataFolder() const { return dataFolder_; }
  const std::string& StateFolder() const { return stateFolder_; }
  const std::string& ResourcesFolder() const { return resourcesFolder_; }
  // The folders looked at for Resources, in order (one in portable mode).
  const std::vector<std::string>& ResourcesCandidates() const { return resourcesCandidates_; }

  std::string OptionsPath() const;
  std::string BackupsFolder() const;
  std::string LevelInfoPath() const;
  std::string EmulatorIconPath() const;
  std::string ResourcePath(const std::string& name) const;
  // The mirror table to load: the user's edited copy when there is one, else the
  // shipped Resources/MirrorSetup.ini. In portable mode it is always the latter.
  std::string MirrorSetupPath() const;
  // Where the mirror table is saved: the shipped file in portable mode, the config
  // folder's copy in installed mode.
  std::string MirrorSetupSavePath() const;

  // Creates Folder and its parents when missing; EFileError naming it otherwise.
  static void MakeFolder(const std::string& folder);
  // Before a file is written into one of these folders: installed mode creates the
  // XDG folder when missing; portable mode creates nothing, its folder is the user's.
  void Prepare(const std::string& folder) const;

 private:
  TProgramFolders() = default;
  void SetPortable(const std::string& folder);

  bool portable_ = true;
  std::string programFolder_;
  std::string homeFolder_;
  std::string configFolder_;
  std::string dataFolder_;
  std::string stateFolder_;
  std::string resourcesFolder_;
  std::vector<std::string> resourcesCandidates_;
};

}  // namespace korvix
