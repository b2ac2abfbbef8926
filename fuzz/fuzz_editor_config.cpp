// options.ini: the preferences store reads any text, writes it back at once, and a
// second store opened on what was written holds the same settings and writes the
// same file again.
#include <filesystem>
#include <sstream>

#include "config/editor_config.h"
#include "fuzz_input.h"
#include "rom/atomic_write.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

// Joins the settings into one string, so that a single comparison covers everything listed; a
// setting added to the store is compared only once it is listed here too. The int{} conversions
// make byte values print as numbers, since a stream writes a uint8_t as a character.
std::string Settings(const TEditorConfig& c) {
  std::ostringstream s;
  s << c.LeftText() << ' ' << c.MidText() << ' ' << c.Gridline() << ' ' << c.SpecOutline() << '|'
    << c.Palette() << '|' << c.ShowGridlines() << c.Gridlines() << c.DispMidLeftText() << '|'
    << c.DataFile() << '|' << c.Backup() << '|' << c.EmulatorPath() << '|'
    << int{c.EmuFileSettings()} << ' ' << c.EmuDisplaySaveWarning() << ' ' << int{c.LastPalTilEd()}
    << ' ' << int{c.LastPalTSA()} << ' ' << int{c.LastPalTitle()} << ' ' << int{c.MapperWarnings()}
    << ' ' << c.AutoCheck() << '|' << c.IPSOriginal() << '|' << c.IPSOutput() << '|'
    << c.AutoObjMode() << c.IconTrans() << int{c.IconOpaque()} << c.DisableEnemyDeletePrompt()
    << c.MirrorLevels() << '|' << c.RecentFileCount();
  for (int i = 0; i < TEditorConfig::kRecentFileSlots; ++i) s << '|' << c.RecentFile(i);
  s << '|' << c.PaletteFilePath() << '|' << c.DataFilePath();
  return s.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzz::WriteScratchFile("options.ini", std::span<const uint8_t>(data, size));
  const TEditorConfig first(path, fuzz::ScratchFolder());
  Check(first.StartupSaveError().empty(), "options.ini in a writable folder is written");
  // Must be read before second opens: its constructor writes to the same path, and the comparison
  // below would then see only that second write.
  const std::vector<uint8_t> written = ReadWholeFile(path);

  TEditorConfig second(path, fuzz::ScratchFolder());
  Check(Settings(first) == Settings(second), "written settings read back the same");
  Check(ReadWholeFile(path) == written, "writing what was read changes nothing");

  // The setters' values survive a write and a read as well.
  second.SetEmulatorPath(std::string(reinterpret_cast<const char*>(data), size > 64 ? 64 : size));
  // Only the low byte is kept: a size of 300 is stored, and expected back, as 44.
  second.SetIconOpaque(static_cast<uint8_t>(size));
  // options.ini itself serves as the recent file because it surely exists at this point.
  second.AddRecentFile(path);
  second.Save();
  const TEditorConfig third(path, fuzz::ScratchFolder());
  Check(third.IconOpaque() == static_cast<uint8_t>(size), "a byte setting survives");
  Check(third.RecentFile(0) == path, "an existing recent file survives");
  // Removed only after third has loaded, since the recent entry names this very file.
  std::filesystem::remove(path);
  return 0;
}
