#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rom/bitmap32.h"

namespace korvix {

// Bitmaps as 8-bit RGB PNG pictures (libpng), opaque as on screen: korvix-cli's
// pictures and the scripting module's render.
class TPngWriter {
 public:
  // The PNG file's bytes; empty when libpng fails.
  static std::vector<uint8_t> Encode(const TBitmap32& bitmap);
  // Writes the picture to path in one step (EFileError naming the file on failure).
  static void Save(const TBitmap32& bitmap, const std::string& path);
};

}  // namespace korvix
