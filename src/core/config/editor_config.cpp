/*
 * Holds the editor's settings in memory and keeps them in an INI file. Construction sets the
 * defaults, loads the file over them and, unless the object comes from ReadOnly, saves at once, so
 * a new or partial file gains the missing keys. Later changes reach the file through Save, which
 * also lowers the changed_ flag. Two recent lists are kept differently: files sit in fixed slots
 * that may be empty, scripts in a packed list. Entries added to either are absolute, normal paths,
 * so they name the same file from whatever folder the program starts.
 */
#include "config/editor_config.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/play_defaults.h"
#include "platform/native_path.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

// Colours are 32-bit values with alpha in the top byte, then red, green and blue; the shifts in
// ReadColour and WriteColour rely on this order.
constexpr uint32_t kOpaqueRed = 0xFFFF0000;
constexpr uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr const char* kDefaultPalette = "fx3nespal.pal";
constexpr const char* kDefaultDataFile = "Ms. Pac-Man (U) (Namco).ini";
constexpr const char* kGeneral = "General";
constexpr const char* kRecent = "Recent";
constexpr const char* kIPS = "IPS";
constexpr const char* kPlayTest = "PlayTest";

// The parts are added in 32-bit arithmetic without masking, so a part above 255
// carries into the next byte (R = 300 reaches the alpha byte), as the file has
// always been read.
uint32_t ReadColour(const TMemINIHexFile& ini, const char* section, uint32_t fallback) {
  // The fallback works part by part, not for the colour as a whole: a section holding just R=16,
  // with opaque red as fallback, reads as A 255, R 16, G 0, B 0, which is 0xFF100000.
  const auto part = [&](const char* key, int shift) {
    return static_cast<uint32_t>(
        ini.ReadInteger(section, key, static_cast<int32_t>((fallback >> shift) & 0xFF)));
  };
  return part("A", 24) * 0x1000000u + part("R", 16) * 0x10000u + part("G", 8) * 0x100u +
         part("B", 0);
}

// Masking keeps the four parts within 0..255, so a colour written here reads back unchanged,
// without the carry that larger parts cause in ReadColour.
void WriteColour(TMemINIHexFile& ini, const char* section, uint32_t colour) {
  ini.WriteInteger(section, "R", static_cast<int32_t>((colour >> 16) & 0xFF));
  ini.WriteInteger(section, "G", static_cast<int32_t>((colour >> 8) & 0xFF));
  ini.WriteInteger(section, "B", static_cast<int32_t>(colour & 0xFF));
  ini.WriteInteger(section, "A", static_cast<int32_t>((colour >> 24) & 0xFF));
}

// Keeps the low byte of whatever number the file holds instead of refusing it: 300 becomes 44 and
// -1 becomes 255.
uint8_t ReadByteSetting(const TMemINIHexFile& ini, const char* key, uint8_t fallback) {
  return static_cast<uint8_t>(ini.ReadInteger(kGeneral, key, fallback) & 0xFF);
}

std::string RecentKey(int slot) {
  return "RecentFile" + std::to_string(slot);
}

std::string RecentScriptKey(int slot) {
  return "RecentScript" + std::to_string(slot);
}

// With no folder the result is the bare relative path, which is then resolved against the working
// folder.
std::string Join(const std::string& folder, const std::string& rest) {
  if (folder.empty()) return rest;
  if (folder.back() == '/') return folder + rest;
  return folder + "/" + rest;
}

// A path made absolute (against the working folder) and lexically normal: no ".",
// "..", or doubled separators. Symbolic links are left as they are.
std::string NormalPath(const std::string& path) {
  // Empty stays empty, so that an unused slot does not match a real file name in SamePath.
  if (path.empty()) return path;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(NativePath(path), ec);
  // If the working folder cannot be determined, the path is still normalised as given, but may
  // stay relative.
  if (ec) absolute = NativePath(path);
  return Utf8Path(absolute.lexically_normal());
}

// Recent entries are the same file when their absolute, normal paths are. Windows
// and macOS file systems ignore case, so there a path in another case is the same
// entry; on a case-sensitive system two such paths are two ROMs and stay two entries.
bool SamePath(const std::string& first, const std::string& second) {
  const std::string a = NormalPath(first);
  const std::string b = NormalPath(second);
#if defined(_WIN32) || defined(__APPLE__)
  // Folds the letters A to Z alone; other characters, accented letters among them, must match byte
  // for byte.
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // Folding maps one byte to one byte, so paths of different length cannot match, and equal
  // lengths keep b[i] within bounds in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
#else
  return a == b;
#endif
}

// The error_code overloads report failure without throwing, so a path that cannot be examined, for
// example on a drive that is gone, counts as missing. A folder does not count as a file.
bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(NativePath(path), ec) &&
         !std::filesystem::is_directory(NativePath(path), ec);
}

}  // namespace

// The shared part of both ways to build the object; the TNoWrite tag selects the overload that
// leaves the file alone. dataFile_ is set by hand because SetDefaults does not touch it.
TEditorConfig::TEditorConfig(std::string optionsFileName, std::string exeFolder, TNoWrite)
    : optionsFileName_(std::move(optionsFileName)), exeFolder_(std::move(exeFolder)) {
  SetDefaults();
  dataFile_ = kDefaultDataFile;
  Load();
}

// The pointer to const keeps Save and the setters, which are not const, out of the caller's reach.
std::unique_ptr<const TEditorConfig> TEditorConfig::ReadOnly(std::string optionsFileName,
                                                             std::string exeFolder) {
  return std::unique_ptr<const TEditorConfig>(
      new TEditorConfig(std::move(optionsFileName), std::move(exeFolder), TNoWrite{}));
}

// Delegating first means that Save sees fully loaded settings; saving before Load would overwrite
// the user's values with defaults. Only EFileError is absorbed here, other exceptions leave the
// constructor.
TEditorConfig::TEditorConfig(std::string optionsFileName, std::string exeFolder)
    : TEditorConfig(std::move(optionsFileName), std::move(exeFolder), TNoWrite{}) {
  try {
    Save();
  } catch (const EFileError& e) {
    // The settings are complete in memory; the caller reports the error and the
    // next write tries again.
    startupSaveError_ = e.what();
    changed_ = true;
  }
}

// Nothing is saved on destruction: a change that must last needs a call to Save before the object
// goes away.
TEditorConfig::~TEditorConfig() = default;

// Everything RestoreDefaults covers; DataFile and the kept settings are set apart.
void TEditorConfig::SetDefaults() {
  leftText_ = kOpaqueRed;
  midText_ = kOpaqueGreen;
  gridline_ = kOpaqueWhite;
  specOutline_ = kOpaqueRed;
  palette_ = kDefaultPalette;
  gridlines_ = true;
  dispMidLeftText_ = true;
  backup_ = true;
  emuFileSettings_ = 0;
  emulatorPath_.clear();
  emuDisplaySaveWarning_ = true;
  mapperWarnings_ = 1;
  autoCheck_ = true;
  ipsOriginal_.clear();
  ipsOutput_.clear();
  patchFormat_ = 0;
  autoObjMode_ = true;
  iconTrans_ = false;
  iconOpaque_ = 200;
  disableEnemyDeletePrompt_ = false;
  mirrorLevels_ = false;
  playCore_ = kDefaultNESCore;
  playKeys_.clear();
  mazeErrorSaveWarning_ = true;
  classicShortcuts_ = false;
}

// The data file name, the zoom, the last-used palettes and both recent lists keep their values,
// since SetDefaults leaves them out. The file holds the old settings until the next Save.
void TEditorConfig::RestoreDefaults() {
  SetDefaults();
}

// A key absent from the file takes the fallback passed to the read, not the value already in the
// member. These fallbacks repeat the values in SetDefaults, so a default must be changed in both
// places.
void TEditorConfig::Load() {
  const TMemINIHexFile ini(optionsFileName_);
  LoadColours(ini);
  LoadGeneral(ini);
  // showGridlines_ starts out as the stored setting, but Save writes gridlines_, so a change to
  // showGridlines_ alone does not reach the file.
  showGridlines_ = gridlines_;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    // Files keep their slot numbers, empty slots included.
    recentFiles_[slot] = ini.ReadString(kRecent, RecentKey(slot), "");
  }
  // Scripts are packed while loading: stored slots "a", "", "b" become a list of two, and the next
  // Save puts them in slots 0 and 1.
  recentScripts_.clear();
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    std::string script = ini.ReadString(kRecent, RecentScriptKey(slot), "");
    if (!script.empty()) recentScripts_.push_back(std::move(script));
  }
  ipsOriginal_ = ini.ReadString(kIPS, "Original", "");
  ipsOutput_ = ini.ReadString(kIPS, "Output", "");
  // Out of range reads as IPS, the one format every patcher knows.
  const int32_t format = ini.ReadInteger(kIPS, "PatchFormat", 0);
  patchFormat_ = format >= 0 && format <= 2 ? uint8_t(format) : 0;
  playCore_ = ini.ReadString(kPlayTest, "Core", kDefaultNESCore);
  playKeys_ = ini.ReadString(kPlayTest, "Keys", "");
  // Must come after the slots are read, as it tests the loaded paths. The script list is not
  // pruned, so it can name files that no longer exist.
  PruneRecentFiles();
}

void TEditorConfig::LoadColours(const TMemINIHexFile& ini) {
  leftText_ = ReadColour(ini, "LeftText", kOpaqueRed);
  midText_ = ReadColour(ini, "MidText", kOpaqueGreen);
  gridline_ = ReadColour(ini, "Gridline", kOpaqueWhite);
  specOutline_ = ReadColour(ini, "SpecOutline", kOpaqueRed);
}

void TEditorConfig::LoadGeneral(const TMemINIHexFile& ini) {
  palette_ = ini.ReadString(kGeneral, "Palette", kDefaultPalette);
  gridlines_ = ini.ReadBool(kGeneral, "Gridlines", true);
  dispMidLeftText_ = ini.ReadBool(kGeneral, "DispMidLeftText", true);
  dataFile_ = ini.ReadString(kGeneral, "DataFile", kDefaultDataFile);
  emulatorPath_ = ini.ReadString(kGeneral, "EmulatorPath", "");
  // Looked up in lower case and written in mixed case; the case-blind key match
  // makes the two the same key.
  emuFileSettings_ = ReadByteSetting(ini, "emufilesettings", 0);
  backup_ = ini.ReadBool(kGeneral, "Backup", true);
  emuDisplaySaveWarning_ = ini.ReadBool(kGeneral, "EmuDisplaySaveWarning", true);
  lastPalTilEd_ = ReadByteSetting(ini, "LastPalTilEd", 0);
  lastPalTSA_ = ReadByteSetting(ini, "LastPalTSA", 0);
  lastPalTitle_ = ReadByteSetting(ini, "LastPalTitle", 0);
  mapperWarnings_ = ReadByteSetting(ini, "MapperWarnings", 1);
  autoCheck_ = ini.ReadBool(kGeneral, "AutoCheck", true);
  disableEnemyDeletePrompt_ = ini.ReadBool(kGeneral, "DisableEnemyDeletePrompt", false);
  autoObjMode_ = ini.ReadBool(kGeneral, "AutoObjMode", true);
  iconTrans_ = ini.ReadBool(kGeneral, "IconTrans", false);
  iconOpaque_ = ReadByteSetting(ini, "IconOpaque", 200);
  mirrorLevels_ = ini.ReadBool(kGeneral, "MirrorLevels", false);
  mazeErrorSaveWarning_ = ini.ReadBool(kGeneral, "MazeErrorSaveWarning", true);
  const int32_t zoom = ini.ReadInteger(kGeneral, "Zoom", kDefaultZoom);
  // A zoom out of range falls back to the default, not to the nearest limit as in SetZoom.
  zoom_ = zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : kDefaultZoom;
  classicShortcuts_ = ini.ReadBool(kGeneral, "ClassicShortcuts", false);
}

void TEditorConfig::Save() {
  // Read first, so that foreign sections and keys survive the rewrite.
  TMemINIHexFile ini(optionsFileName_);
  WriteColour(ini, "LeftText", leftText_);
  WriteColour(ini, "MidText", midText_);
  WriteColour(ini, "Gridline", gridline_);
  WriteColour(ini, "SpecOutline", specOutline_);
  SaveGeneral(ini);
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    ini.WriteString(kRecent, RecentKey(slot), recentFiles_[slot]);
  }
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    const bool used = slot < static_cast<int>(recentScripts_.size());
    // An unused script slot is written only if its key is already there. That blanks old entries,
    // so when three scripts shrink to two, slot 2 becomes empty, while a file that has no script
    // keys does not gain a row of empty ones.
    if (used || ini.ValueExists(kRecent, RecentScriptKey(slot))) {
      ini.WriteString(kRecent, RecentScriptKey(slot), used ? recentScripts_[slot] : "");
    }
  }
  ini.WriteString(kIPS, "Original", ipsOriginal_);
  ini.WriteString(kIPS, "Output", ipsOutput_);
  ini.WriteInteger(kIPS, "PatchFormat", patchFormat_);
  // Written after [IPS]; [General] exists by then, so in a new file these keys
  // still land at the end of it.
  ini.WriteBool(kGeneral, "AutoObjMode", autoObjMode_);
  ini.WriteBool(kGeneral, "IconTrans", iconTrans_);
  ini.WriteInteger(kGeneral, "IconOpaque", iconOpaque_);
  ini.WriteBool(kGeneral, "MirrorLevels", mirrorLevels_);
  ini.WriteString(kPlayTest, "Core", playCore_);
  ini.WriteString(kPlayTest, "Keys", playKeys_);
  ini.WriteBool(kGeneral, "MazeErrorSaveWarning", mazeErrorSaveWarning_);
  ini.WriteInteger(kGeneral, "Zoom", zoom_);
  ini.WriteBool(kGeneral, "ClassicShortcuts", classicShortcuts_);
  ini.UpdateFile();
  // Cleared last, so that if UpdateFile throws, changed_ keeps its value and pending changes still
  // count as unsaved.
  changed_ = false;
}

// The order of the calls sets the order of the keys in a new file, so a new key is best added
// after the existing ones.
void TEditorConfig::SaveGeneral(TMemINIHexFile& ini) const {
  ini.WriteString(kGeneral, "Palette", palette_);
  ini.WriteBool(kGeneral, "Gridlines", gridlines_);
  ini.WriteBool(kGeneral, "DispMidLeftText", dispMidLeftText_);
  ini.WriteString(kGeneral, "DataFile", dataFile_);
  ini.WriteString(kGeneral, "EmulatorPath", emulatorPath_);
  ini.WriteInteger(kGeneral, "EmuFileSettings", emuFileSettings_);
  ini.WriteBool(kGeneral, "Backup", backup_);
  ini.WriteBool(kGeneral, "EmuDisplaySaveWarning", emuDisplaySaveWarning_);
  ini.WriteInteger(kGeneral, "LastPalTilEd", lastPalTilEd_);
  ini.WriteInteger(kGeneral, "LastPalTSA", lastPalTSA_);
  ini.WriteInteger(kGeneral, "LastPalTitle", lastPalTitle_);
  ini.WriteInteger(kGeneral, "MapperWarnings", mapperWarnings_);
  ini.WriteBool(kGeneral, "AutoCheck", autoCheck_);
  ini.WriteBool(kGeneral, "DisableEnemyDeletePrompt", disableEnemyDeletePrompt_);
}

// palette_ is a name within the palette folder: with "/opt/app" as the program folder, "a.pal"
// gives "/opt/app/Resources/Palettes/a.pal". Join does not treat an absolute name specially, so a
// full path stored here would not be used as one.
std::string TEditorConfig::PaletteFilePath() const {
  return Join(exeFolder_, "Resources/Palettes/" + palette_);
}

std::string TEditorConfig::DataFilePath() const {
  return Join(exeFolder_, "Resources/" + dataFile_);
}

void TEditorConfig::AddRecentFile(const std::string& fileName) {
  // kRecentFileSlots, one past the last slot, stands for "not found".
  int found = kRecentFileSlots;
  for (int slot = 0; slot < kRecentFileSlots; ++slot) {
    if (SamePath(recentFiles_[slot], fileName)) {
      found = slot;
      break;
    }
  }
  // Not found: everything moves one slot down and slot 4 drops out. Found in slot
  // k: slots k-1..0 move down and the entry goes first, with its stored spelling when
  // that is a whole path already. Every entry is absolute and normal, so that it
  // names the same file from whatever folder the program is started.
  const bool keepStored =
      found < kRecentFileSlots && recentFiles_[found] == NormalPath(recentFiles_[found]);
  // Taken as a copy before the shift, which overwrites the slot the entry was found in.
  std::string entry = keepStored ? recentFiles_[found] : NormalPath(fileName);
  // The loop starts at the freed slot, or at the last one when nothing matched. For an entry found
  // in slot 2, slot 1 moves to 2 and slot 0 to 1, while slots 3 and 4 stay. An entry already in
  // slot 0 moves nothing. Going downwards matters: upwards, the first path would be carried into
  // every slot.
  for (int slot = std::min(found, kRecentFileSlots - 1); slot > 0; --slot) {
    recentFiles_[slot] = std::move(recentFiles_[slot - 1]);
  }
  recentFiles_[0] = std::move(entry);
  changed_ = true;
}

void TEditorConfig::AddRecentScript(const std::string& fileName) {
  // A copy of its own, so the insertion below still has its text even if fileName refers to an
  // element of the list that is being erased.
  const std::string entry = NormalPath(fileName);
  // Removes the older entry for the same file, so the script moves to the front with the spelling
  // just given and appears once. The resize below then drops the oldest entry if the list has
  // grown too long.
  std::erase_if(recentScripts_, [&](const std::string& s) { return SamePath(s, entry); });
  recentScripts_.insert(recentScripts_.begin(), entry);
  if (recentScripts_.size() > kRecentFileSlots) recentScripts_.resize(kRecentFileSlots);
  changed_ = true;
}

// An index out of range gives the same empty string as an unused slot, so callers can test for
// emptiness alone.
std::string TEditorConfig::RecentFile(int index) const {
  if (index < 0 || index >= kRecentFileSlots) return "";
  return recentFiles_[index];
}

// Counts the used slots, which need not be adjacent: with "a", "", "b" the count is 2, yet "b" is
// at index 2. To list the files, go through all the slots and skip the empty ones.
int TEditorConfig::RecentFileCount() const {
  int count = 0;
  for (const std::string& path : recentFiles_) {
    if (!path.empty()) ++count;
  }
  return count;
}

// Slots of vanished files are blanked where they are, and the others do not move up, so gaps can
// remain between entries.
void TEditorConfig::PruneRecentFiles() {
  for (int slot = kRecentFileSlots - 1; slot >= 0; --slot) {
    if (!FileExists(recentFiles_[slot])) {
      recentFiles_[slot].clear();
      changed_ = true;
    }
  }
}

// The setters pass their field and the new value to Store instead of assigning directly, so a new
// setter should take the same route.
void TEditorConfig::SetLeftText(uint32_t value) {
  Store(leftText_, value);
}
void TEditorConfig::SetMidText(uint32_t value) {
  Store(midText_, value);
}
void TEditorConfig::SetGridline(uint32_t value) {
  Store(gridline_, value);
}
void TEditorConfig::SetPalette(const std::string& value) {
  Store(palette_, value);
}
void TEditorConfig::SetGridlines(bool value) {
  Store(gridlines_, value);
}
void TEditorConfig::SetDataFile(const std::string& value) {
  Store(dataFile_, value);
}
void TEditorConfig::SetBackup(bool value) {
  Store(backup_, value);
}
void TEditorConfig::SetEmulatorPath(const std::string& value) {
  Store(emulatorPath_, value);
}
void TEditorConfig::SetEmuFileSettings(uint8_t value) {
  Store(emuFileSettings_, value);
}
void TEditorConfig::SetEmuDisplaySaveWarning(bool value) {
  Store(emuDisplaySaveWarning_, value);
}
void TEditorConfig::SetLastPalTSA(uint8_t value) {
  Store(lastPalTSA_, value);
}
void TEditorConfig::SetMapperWarnings(uint8_t value) {
  Store(mapperWarnings_, value);
}
void TEditorConfig::SetAutoCheck(bool value) {
  Store(autoCheck_, value);
}
void TEditorConfig::SetIPSOriginal(const std::string& value) {
  Store(ipsOriginal_, value);
}
// Expects 0 to 2, the range Load accepts; a larger number would come back as 0 the next time the
// file is read.
void TEditorConfig::SetPatchFormat(uint8_t value) {
  Store(patchFormat_, value);
}

void TEditorConfig::SetIPSOutput(const std::string& value) {
  Store(ipsOutput_, value);
}
void TEditorConfig::SetIconTrans(bool value) {
  Store(iconTrans_, value);
}
void TEditorConfig::SetIconOpaque(uint8_t value) {
  Store(iconOpaque_, value);
}
void TEditorConfig::SetMirrorLevels(bool value) {
  Store(mirrorLevels_, value);
}
void TEditorConfig::SetMazeErrorSaveWarning(bool value) {
  Store(mazeErrorSaveWarning_, value);
}

void TEditorConfig::SetZoom(int value) {
  // Clamped to the same limits that Load checks, so a zoom set here survives a restart instead of
  // being replaced by the default.
  Store(zoom_, std::clamp(value, kMinZoom, kMaxZoom));
}

void TEditorConfig::SetClassicShortcuts(bool value) {
  Store(classicShortcuts_, value);
}

void TEditorConfig::SetPlayCore(const std::string& value) {
  Store(playCore_, value);
}

// The text is stored without being parsed or checked here; empty is the default.
void TEditorConfig::SetPlayKeys(const std::string& value) {
  Store(playKeys_, value);
}

}  // namespace korvix
