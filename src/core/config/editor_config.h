#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvix {

class TMemINIHexFile;

// The user's preferences, kept in options.ini. One flat set of settings, each read
// with a fixed default and written back whole. Changed records whether a setter,
// AddRecentFile or PruneRecentFiles changed anything since the last successful Save.
//
// Colours are 0xAARRGGBB values (the pixel format of the core's 32-bit bitmaps);
// each is stored as a section of the integer keys R, G, B and A.
class TEditorConfig {
 public:
  static constexpr int kRecentFileSlots = 5;

  // Stores the paths, runs Load, then Save, so that a missing options.ini is created
  // with every default and vanished recent ROMs are dropped from it. optionsFileName
  // is the full path of options.ini; exeFolder is the folder that holds Resources.
  //
  // A file that exists but cannot be read raises EFileError (a write would replace
  // settings that could not be read). A failing first Save does not throw: the
  // store is complete in memory, Changed stays set and StartupSaveError() holds
  // the error's text for the caller to report.
  TEditorConfig(std::string optionsFileName, std::string exeFolder);
  // The settings of options.ini read as above, with the same defaults, but never
  // written: for a program that only reads the preferences (korvix-cli).
  static std::unique_ptr<const TEditorConfig> ReadOnly(std::string optionsFileName,
                                                       std::string exeFolder);
  ~TEditorConfig();

  TEditorConfig(const TEditorConfig&) = delete;
  TEditorConfig& operator=(const TEditorConfig&) = delete;

  // Reads every setting from the file, a missing file or key giving its default.
  void Load();
  // Writes every setting into the file, keeping its foreign sections and keys, then
  // clears Changed. A file that cannot be read or written raises EFileError naming
  // the path; Changed then stays set and the settings in memory stay as they are.
  void Save();
  // Resets every setting a user can change back to its default except DataFile,
  // the recent files and ShowGridlines; LastPalTilEd, LastPalTSA and LastPalTitle
  // are kept too. Leaves Changed alone: its caller saves straight afterwards.
  void RestoreDefaults();

  const std::string& StartupSaveError() const { return startupSaveError_; }

  // <exe folder>/Resources/Palettes/<Palette> and <exe folder>/Resources/<DataFile>.
  std::string PaletteFilePath() const;
  std::string DataFilePath() const;

  // Puts a ROM path in slot 0, made absolute and normal (no "." or ".." parts).
  // Paths are compared in that form, so one ROM is listed once: a path already in a
  // slot moves to the front with its stored spelling; a new one pushes the others
  // down and slot 4 drops out. Sets Changed in every case.
  void AddRecentFile(const std::string& fileName);
  // Slot index (0..4); empty for an empty slot or an index outside 0..4.
  std::string RecentFile(int index) const;
  // The number of non-empty slots.
  int RecentFileCount() const;
  // Empties, from slot 4 down to 0, every slot whose file no longer exists (an
  // empty slot counts as missing) and sets Changed for each.
  void PruneRecentFiles();

  // The scripts Run Script ran last, the latest first (at most kRecentFileSlots,
  // [Recent] RecentScript0..4). AddRecentScript puts one in front, once.
  const std::vector<std::string>& RecentScripts() const { return recentScripts_; }
  void AddRecentScript(const std::string& fileName);

  bool Changed() const { return changed_; }
  const std::string& OptionsFileName() const { return optionsFileName_; }
  const std::string& ExeFolder() const { return exeFolder_; }

  uint32_t LeftText() const { return leftText_; }
  uint32_t MidText() const { return midText_; }
  uint32_t Gridline() const { return gridline_; }
  uint32_t SpecOutline() const { return specOutline_; }
  const std::string& Palette() const { return palette_; }
  bool ShowGridlines() const { return showGridlines_; }
  bool Gridlines() const { return gridlines_; }
  bool DispMidLeftText() const { return dispMidLeftText_; }
  const std::string& DataFile() const { return dataFile_; }
  bool Backup() const { return backup_; }
  const std::string& EmulatorPath() const { return emulatorPath_; }
  // 0 the path unchanged, 1 its short form, 2 in double quotation marks.
  uint8_t EmuFileSettings() const { return emuFileSettings_; }
  bool EmuDisplaySaveWarning() const { return emuDisplaySaveWarning_; }
  uint8_t LastPalTilEd() const { return lastPalTilEd_; }
  uint8_t LastPalTSA() const { return lastPalTSA_; }
  uint8_t LastPalTitle() const { return lastPalTitle_; }
  // 0 refuse a ROM whose mapper differs from the data file, 1 ask, 2 ignore.
  uint8_t MapperWarnings() const { return mapperWarnings_; }
  const std::array<std::string, kRecentFileSlots>& RecentFiles() const { return recentFiles_; }
  bool AutoCheck() const { return autoCheck_; }
  const std::string& IPSOriginal() const { return ipsOriginal_; }
  const std::string& IPSOutput() const { return ipsOutput_; }
  // The patches Hack Distribution makes: 0 IPS, 1 BPS, 2 both. Key PatchFormat in [IPS].
  uint8_t PatchFormat() const { return patchFormat_; }
  bool AutoObjMode() const { return autoObjMode_; }
  bool IconTrans() const { return iconTrans_; }
  uint8_t IconOpaque() const { return iconOpaque_; }
  bool DisableEnemyDeletePrompt() const { return disableEnemyDeletePrompt_; }
  bool MirrorLevels() const { return mirrorLevels_; }
  // Play Test: the libretro core file, and the keys of the controller's buttons as the
  // play window writes them ("" for its default keys).
  const std::string& PlayCore() const { return playCore_; }
  const std::string& PlayKeys() const { return playKeys_; }
  // Saving (and play testing) asks first when a maze check finds an error.
  bool MazeErrorSaveWarning() const { return mazeErrorSaveWarning_; }
  // How many times its size the main window shows the maze: kMinZoom..kMaxZoom, key
  // Zoom in [General]; a missing key or one out of range reads kDefaultZoom.
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 6;
  static constexpr int kDefaultZoom = 2;
  int Zoom() const { return zoom_; }
  // The older tool's keys: Ctrl+X exits (and Cut keeps Shift+Del alone) instead of
  // Ctrl+X cutting and Ctrl+Q exiting. Key ClassicShortcuts in [General], off unless set.
  bool ClassicShortcuts() const { return classicShortcuts_; }

  // Each setter stores its value and sets Changed, without comparing.
  void SetLeftText(uint32_t value);
  void SetMidText(uint32_t value);
  void SetGridline(uint32_t value);
  void SetPalette(const std::string& value);
  void SetGridlines(bool value);
  void SetDataFile(const std::string& value);
  void SetBackup(bool value);
  void SetEmulatorPath(const std::string& value);
  void SetEmuFileSettings(uint8_t value);
  void SetEmuDisplaySaveWarning(bool value);
  void SetLastPalTSA(uint8_t value);
  void SetMapperWarnings(uint8_t value);
  void SetAutoCheck(bool value);
  void SetIPSOriginal(const std::string& value);
  void SetIPSOutput(const std::string& value);
  void SetPatchFormat(uint8_t value);
  void SetIconTrans(bool value);
  void SetIconOpaque(uint8_t value);
  void SetMirrorLevels(bool value);
  void SetPlayCore(const std::string& value);
  void SetPlayKeys(const std::string& value);
  void SetMazeErrorSaveWarning(bool value);
  // Kept within kMinZoom..kMaxZoom.
  void SetZoom(int value);
  void SetClassicShortcuts(bool value);
  // The main window's grid-line toggle: stores the value and leaves Changed alone,
  // so toggling never causes a write.
  void SetShowGridlines(bool value) { showGridlines_ = value; }

 private:
  template <typename T>
  void Store(T& field, const T& value) {
    field = value;
    changed_ = true;
  }
  struct TNoWrite {};
  TEditorConfig(std::string optionsFileName, std::string exeFolder, TNoWrite);
  void SetDefaults();
  void LoadColours(const TMemINIHexFile& ini);
  void LoadGeneral(const TMemINIHexFile& ini);
  void SaveGeneral(TMemINIHexFile& ini) const;

  bool changed_ = false;
  uint32_t leftText_ = 0;
  uint32_t midText_ = 0;
  uint32_t gridline_ = 0;
  std::string optionsFileName_;
  std::string palette_;
  bool showGridlines_ = true;
  bool gridlines_ = true;
  bool dispMidLeftText_ = true;
  std::string dataFile_;
  bool backup_ = true;
  std::string emulatorPath_;
  std::string playCore_;
  std::string playKeys_;
  uint8_t emuFileSettings_ = 0;
  bool emuDisplaySaveWarning_ = true;
  uint8_t lastPalTilEd_ = 0;
  uint8_t lastPalTSA_ = 0;
  uint8_t lastPalTitle_ = 0;
  uint8_t mapperWarnings_ = 1;
  std::array<std::string, kRecentFileSlots> recentFiles_;
  std::vector<std::string> recentScripts_;
  bool autoCheck_ = true;
  std::string ipsOriginal_;
  std::string ipsOutput_;
  uint8_t patchFormat_ = 0;
  bool autoObjMode_ = true;
  int zoom_ = kDefaultZoom;
  uint32_t specOutline_ = 0;
  bool iconTrans_ = false;
  uint8_t iconOpaque_ = 200;
  bool disableEnemyDeletePrompt_ = false;
  bool mirrorLevels_ = false;
  bool mazeErrorSaveWarning_ = true;
  bool classicShortcuts_ = false;

  std::string exeFolder_;
  std::string startupSaveError_;
};

}  // namespace korvix
