// data.dat and the AutoCheck signatures: the list text, the ROM bytes, then the texts
// of the listed data files in list order. The choice is the first listed name whose
// signature matches, and the files on disk choose the same as the texts in memory.
#include <algorithm>
#include <map>

#include "fuzz_input.h"
#include "model/data_file_detector.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"
#include "rom/rom_image.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

constexpr size_t kMaxDataFiles = 6;
// Lists longer than this are checked in memory only, to keep runs fast.
constexpr size_t kMaxFileCheckNames = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2 + kMaxDataFiles);
  const std::vector<std::string> names = TDataFileDetector::ParseList(fuzz::AsText(parts[0]));
  const TROMImage image(fuzz::AsBytes(parts[1]), "");

  // A name listed twice is one file: the text given for its first line.
  std::map<std::string, std::string> texts;
  for (size_t i = 0; i < names.size() && i < kMaxDataFiles; ++i) {
    texts.try_emplace(names[i], fuzz::AsText(parts[2 + i]));
  }
  const auto reader = [&texts](const std::string& name) {
    const auto it = texts.find(name);
    return it == texts.end() ? std::string() : it->second;
  };

  std::string chosen;
  try {
    chosen = TDataFileDetector::Detect(image, names, reader);
  } catch (const EConvertError&) {
    return 0;  // a signature value that is no number: reported, nothing chosen
  }
  // No choice: no listed name may match at all.
  const auto first = chosen.empty() ? names.end() : std::find(names.begin(), names.end(), chosen);
  Check(chosen.empty() || first != names.end(), "the choice is a listed name");
  for (auto it = names.begin(); it != first; ++it) {
    if (it->empty()) continue;  // an empty line is never a choice
    Check(!TDataFileDetector::Matches(
              TDataFileDetector::ReadSignature(TMemINIHexFile::FromText(reader(*it))), image),
          "no earlier name matches");
  }

  // The same choice from files: the names become safe ones, the texts stay.
  if (names.size() > kMaxFileCheckNames) return 0;
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    const size_t firstIndex =
        static_cast<size_t>(std::find(names.begin(), names.end(), names[i]) - names.begin());
    list += names[i].empty() ? "\n" : "d" + std::to_string(firstIndex) + ".ini\n";
    if (firstIndex == i) fuzz::WriteScratchFile("d" + std::to_string(i) + ".ini", reader(names[i]));
  }
  fuzz::WriteScratchFile("data.dat", list);
  const std::string rom = fuzz::WriteScratchFile("rom.nes", parts[1]);
  const std::string fromFiles = TDataFileDetector::DetectFromFiles(rom, fuzz::ScratchFolder());
  const size_t chosenIndex = static_cast<size_t>(first - names.begin());
  Check(fromFiles == (chosen.empty() ? "" : "d" + std::to_string(chosenIndex) + ".ini"),
        "the files choose the same");
  return 0;
}
