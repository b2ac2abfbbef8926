// Palette files (.pal): 64 records of red, green, blue, whatever the file's length;
// the file and the bytes in memory give the same table, and tiles draw with it.
#include <algorithm>

#include "fuzz_input.h"
#include "rom/ines_image.h"

using namespace korvix;
using korvix::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TiNESImage image(std::vector<uint8_t>(16, 0), "");
  image.LoadColoursFromBytes({data, size});
  for (int i = 0; i < TiNESImage::kColourCount; ++i) {
    const size_t at = 3 * static_cast<size_t>(i);
    const auto byte = [&](size_t k) -> uint32_t { return at + k < size ? data[at + k] : 0; };
    Check(image.Colour(i) == (byte(0) << 16 | byte(1) << 8 | byte(2)),
          "colour i is record i, missing bytes 0");
  }

  TiNESImage fromFile(std::vector<uint8_t>(16, 0), "");
  fromFile.LoadColoursFromFile(
      fuzz::WriteScratchFile("colours.pal", std::span<const uint8_t>(data, size)));
  Check(fromFile.Colours() == image.Colours(), "the file reads like its bytes");

  // A tile and a sub-palette taken from the input, drawn at every kind of position.
  uint8_t tile[16] = {};
  uint8_t sub[4] = {};
  std::copy_n(data, std::min<size_t>(size, 16), tile);
  for (size_t k = 0; k < 4 && 16 + k < size; ++k) sub[k] = data[16 + k];
  TBitmap32 bitmap;
  bitmap.SetSize(12, 12);
  for (int xy : {-7, 0, 4, 11}) image.DrawTile(tile, bitmap, xy, xy, sub);
  return 0;
}
