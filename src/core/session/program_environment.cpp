/*
 * Finds the data file that fits a ROM and serves the preferences behind that choice.
 * ChooseDataFile tries the detected file, then the preferred one, and otherwise throws with the
 * explanation TriedDataFiles builds. The preferences are loaded once and shared by the methods
 * that need them.
 */
#include "session/program_environment.h"

#include <filesystem>

#include "model/data_file_detector.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(NativePath(path), error);
}

}  // namespace

std::string TProgramEnvironment::ResourcePath(const std::string& name) const {
  return Folders().ResourcePath(name);
}

const TPreferencesView& TProgramEnvironment::Preferences() const {
  // Read on first use and kept, so later edits to the options file go unseen by this object. If
  // loading throws, the pointer stays null and the next call tries again.
  if (!preferences_) preferences_ = std::make_unique<TPreferencesView>(Folders());
  return *preferences_;
}

std::string TProgramEnvironment::ChooseDataFile(const std::string& romPath,
                                                const TROMImage& rom) const {
  // Without data.dat nothing is recognised; the editor reports it, a script goes on
  // to the default data file.
  const std::string detected =
      IsFile(ResourcePath("data.dat")) ? opener_.DetectDataFile(rom) : std::string();
  // A recognised name alone is not enough: when its file is missing from the resources, the choice
  // falls through to the preferred file.
  if (!detected.empty() && IsFile(ResourcePath(detected))) return ResourcePath(detected);
  const std::string preferred = Preferences().DataFile();
  if (IsFile(preferred)) return preferred;
  throw EKorvixError("\"" + romPath + "\": no data file matches this ROM: " + TriedDataFiles() +
                     ", and the default data file \"" + preferred +
                     "\" does not exist; name one with --data.");
}

std::string TProgramEnvironment::TriedDataFiles() const {
  const std::string list = ResourcePath("data.dat");
  if (!IsFile(list)) return "there is no \"" + list + "\" to recognise it by";
  std::string names;
  int count = 0;
  const std::vector<uint8_t> bytes = ReadWholeFile(list);
  // The parser gets a view into bytes, which therefore has to outlive the call.
  for (const std::string& name : TDataFileDetector::ParseList(
           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    if (!IsFile(ResourcePath(name))) continue;  // passed over, as detection does
    names += std::string(count == 0 ? "" : ", ") + "\"" + name + "\"";
    ++count;
  }
  // Reached with a count of 0 also when the list names files but none of them exists.
  if (count == 0) return "\"" + list + "\" lists no data file";
  return std::string(count == 1 ? "the signature of " : "the signatures of ") + names +
         " (listed in \"" + list + "\") " + (count == 1 ? "does" : "do") + " not match it";
}

TProgramEnvironment::TViewPreferences TProgramEnvironment::ViewPreferences() const {
  const TEditorConfig& settings = Preferences().Settings();
  return {settings.Gridline(), settings.IconTrans(), settings.IconOpaque()};
}

std::string TProgramEnvironment::PreferredPaletteFile() const {
  return Preferences().PaletteFile();
}

}  // namespace korvix
