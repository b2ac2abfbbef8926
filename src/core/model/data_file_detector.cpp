#include "model/data_file_detector.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/game_layout.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/mem_ini_hex_file.h"
#include "rom/rom_image.h"

namespace korvix {

namespace {

std::string BytesToText(const std::vector<uint8_t>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::vector<std::string> TDataFileDetector::ParseList(std::string_view text) {
  std::vector<std::string> names;
  size_t pos = 0;
  // The strict < keeps a final line end from adding an entry, while blank lines inside count: "a",
  // an empty line and "b" give three names.
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.ends_with('\r')) line.remove_suffix(1);
    names.emplace_back(line);
    pos = end + 1;
  }
  return names;
}

TDataFileDetector::TSignature TDataFileDetector::ReadSignature(const TMemINIHexFile& dataFile) {
  return TGameLayout::ReadSignature(dataFile);
}

bool TDataFileDetector::Matches(const TSignature& signature, const TROMImage& image) {
  const int64_t count = static_cast<int64_t>(signature.Bytes.size());
  // The range is tested first, so an offset beyond a short ROM counts as no match and ReadBytes is
  // not called for it.
  if (!image.Contains(signature.Location, count)) return false;
  const std::span<const uint8_t> found = image.ReadBytes(signature.Location, count);
  return std::equal(found.begin(), found.end(), signature.Bytes.begin());
}

std::string TDataFileDetector::Detect(const TROMImage& image, const std::vector<std::string>& names,
                                      const TDataFileReader& readDataFile) {
  for (const std::string& name : names) {
    // An empty line names no data file, and "" is the answer for no match.
    if (name.empty()) continue;
    // Empty text gives location 0 and four zero bytes, which matches only an image that begins
    // with four zeros.
    const TMemINIHexFile dataFile = TMemINIHexFile::FromText(readDataFile(name), name);
    if (Matches(ReadSignature(dataFile), image)) return name;
  }
  return {};
}

namespace {

// The names data.dat lists in Folder, and a reader of each named data file: a line
// that names no file (a missing one, an empty line, a folder) reads as empty; a file
// that exists but cannot be read is an error naming it.
std::vector<std::string> ListedNames(const std::filesystem::path& folder) {
  return TDataFileDetector::ParseList(BytesToText(ReadWholeFile(Utf8Path(folder / "data.dat"))));
}

TDataFileDetector::TDataFileReader FolderReader(const std::filesystem::path& folder) {
  return [folder](const std::string& name) {
    const std::filesystem::path path = folder / NativePath(name);
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(path, ec)) return std::string();
    return BytesToText(ReadWholeFile(Utf8Path(path)));
  };
}

}  // namespace

std::string TDataFileDetector::DetectFromFiles(const std::string& romFileName,
                                               const std::string& resourceFolder) {
  const std::filesystem::path folder = NativePath(resourceFolder);
  const std::vector<std::string> names = ListedNames(folder);
  const TROMImage image(romFileName);
  return Detect(image, names, FolderReader(folder));
}

std::string TDataFileDetector::DetectInFolder(const TROMImage& image,
                                              const std::string& resourceFolder) {
  const std::filesystem::path folder = NativePath(resourceFolder);
  return Detect(image, ListedNames(folder), FolderReader(folder));
}

}  // namespace korvix
