// MirrorSetup.ini: any text gives a table of tile numbers, and the table writes back
// and reads again the same, keeping the file's other sections.
#include "fuzz_input.h"
#include "model/mirror_configuration.h"
#include "rom/mem_ini_hex_file.h"

using namespace korvix;
using korvix::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzz::WriteScratchFile("MirrorSetup.ini", std::span<const uint8_t>(data, size));
  const TMemINIHexFile original = TMemINIHexFile::FromBytes({data, size});
  const TMirrorConfiguration mirror(path);
  for (int t = 0; t < TMirrorConfiguration::kTileCount; ++t) {
    Check(mirror.MirrorOf[t] < TMirrorConfiguration::kTileCount, "every partner is a tile number");
  }
  for (int t = 0; t < 256; ++t)
    Check(mirror.PartnerOf(static_cast<uint8_t>(t)) < 64, "PartnerOf gives a tile");

  mirror.Save();
  const TMirrorConfiguration again(path);
  Check(again.MirrorOf == mirror.MirrorOf, "the saved table reads back the same");
  const TMemINIHexFile saved(path);
  Check(saved.ReadSections().size() >= original.ReadSections().size(),
        "saving keeps the file's other sections");
  return 0;
}
