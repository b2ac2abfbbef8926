/*
 * Finds the files the command line works with and reads the user's preferences. A data file is
 * chosen by comparing four bytes of the ROM with the signature in each listed file, then by
 * falling back to the preferred one. Paths come from the folders object fixed at construction,
 * while lists and options are read from disk again on each call, so nothing is cached between
 * calls. A missing palette or list gives an empty string; only the choice of a data file treats
 * finding nothing as an error.
 */
#include "cli/cli_environment.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix::cli {
namespace {

namespace fs = std::filesystem;

// The same defaults the preferences store starts from.
constexpr const char* kDefaultDataFile = "Ms. Pac-Man (U) (Namco).ini";
constexpr const char* kDefaultPalette = "fx3nespal.pal";

// The error_code form makes a missing or unreachable path a plain false instead of an exception.
bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool SignatureMatches(const TMemINIHexFile& ini, std::span<const uint8_t> rom) {
  // Going through uint32_t keeps a location with its top bit set positive, so it fails the size
  // test below instead of becoming a negative index; 64 bits leave room to add k.
  const int64_t location = static_cast<uint32_t>(ini.ReadHex("AutoCheck", "Location"));
  const char* keys[] = {"Auto1", "Auto2", "Auto3", "Auto4"};
  for (int k = 0; k < 4; ++k) {
    const int64_t at = location + k;
    // Checked for each byte, since a signature may begin inside the ROM and run past its end: with
    // 100 bytes and location 98, k = 2 already fails.
    if (at >= static_cast<int64_t>(rom.size())) return false;
    if (rom[at] != static_cast<uint8_t>(ini.ReadHex("AutoCheck", keys[k]))) return false;
  }
  return true;
}

}  // namespace

std::string TCliEnvironment::ResourcePath(const std::string& name) const {
  return folders_.ResourcePath(name);
}

std::string TCliEnvironment::OptionsPath() const {
  return folders_.OptionsPath();
}

std::string TCliEnvironment::PreferenceText(const char* key, const std::string& fallback) const {
  const TMemINIHexFile options(OptionsPath());
  return options.ReadString("General", key, fallback);
}

std::string TCliEnvironment::DetectDataFile(std::span<const uint8_t> romBytes) const {
  const std::string listPath = ResourcePath("data.dat");
  if (!IsFile(listPath)) return {};
  const std::vector<uint8_t> list = ReadWholeFile(listPath);
  std::istringstream lines(std::string(list.begin(), list.end()));
  std::string line;
  while (std::getline(lines, line)) {
    // Lines may end in "\r\n", and getline removes only the "\n"; the rest would become part of
    // the file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const TMemINIHexFile ini(ResourcePath(line));
    // The first match wins, so the order of data.dat decides between files with the same
    // signature.
    if (SignatureMatches(ini, romBytes)) return line;
  }
  return {};
}

std::string TCliEnvironment::ChooseDataFile(const std::string& romPath,
                                            std::span<const uint8_t> romBytes) const {
  const std::string detected = DetectDataFile(romBytes);
  // Checked although the signature matched, so that the path handed back names an existing file.
  if (!detected.empty() && IsFile(ResourcePath(detected))) return ResourcePath(detected);
  const std::string preferred = ResourcePath(PreferenceText("DataFile", kDefaultDataFile));
  // The preferred file is accepted on existence alone; its signature is not compared with the ROM.
  if (IsFile(preferred)) return preferred;
  throw EKorvixError("\"" + romPath + "\": no data file matches this ROM (none listed in \"" +
                     ResourcePath("data.dat") +
                     "\" has its signature, and the default data file \"" + preferred +
                     "\" does not exist); name one with --data.");
}

TCliEnvironment::TViewPreferences TCliEnvironment::ViewPreferences() const {
  // The keys and defaults of the preferences store, read without writing options.ini.
  const TMemINIHexFile options(OptionsPath());
  TViewPreferences view;
  uint32_t colour = 0;
  // Builds the colour one byte at a time, each falling back to the same byte of the default.
  // A=255, R=16, G=0, B=0 give 0xFF100000; a value above 255 keeps only its low eight bits, so 256
  // counts as 0.
  for (const auto& [key, shift] : {std::pair{"A", 24}, {"R", 16}, {"G", 8}, {"B", 0}}) {
    const int32_t fallback = static_cast<int32_t>((view.Gridline >> shift) & 0xFF);
    colour |= (static_cast<uint32_t>(options.ReadInteger("Gridline", key, fallback)) & 0xFF)
              << shift;
  }
  view.Gridline = colour;
  view.IconTrans = options.ReadBool("General", "IconTrans", view.IconTrans);
  // Cut to a byte as well: 300 becomes 44.
  view.IconOpaque =
      static_cast<uint8_t>(options.ReadInteger("General", "IconOpaque", view.IconOpaque) & 0xFF);
  return view;
}

std::string TCliEnvironment::PreferredPaletteFile() const {
  const std::string path = (fs::path(folders_.ResourcesFolder()) / "Palettes" /
                            PreferenceText("Palette", kDefaultPalette))
                               .string();
  // An existing path or nothing, so callers can test for empty instead of looking at the disk.
  return IsFile(path) ? path : std::string();
}

}  // namespace korvix::cli
