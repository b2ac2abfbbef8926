/*
 * Turns tile drawings in a text file into pattern data, and finds which of them mirror each other.
 * ReadTileArt checks the text line by line and fills a TileArt; EncodeChr and MirrorPartners each
 * work from that array, independently of one another. Bad text stops the reading with an exception
 * that names the file and line, so half-read art is never returned.
 */
#include "tile_art.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace korvix::cartridge {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& what) {
  throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

uint8_t PixelValue(char c) {
  if (c == '.') return 0;
  if (c >= '1' && c <= '3') return static_cast<uint8_t>(c - '0');
  // 0xFF lies above 3, the bound ReadTileArt tests to refuse a character.
  return 0xFF;
}

TilePixels Flipped(const TilePixels& tile) {
  TilePixels out{};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) out[y * 8 + x] = tile[y * 8 + 7 - x];
  }
  return out;
}

}  // namespace

TileArt ReadTileArt(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
  TileArt art{};
  std::string line;
  int lineNo = 0;
  int tile = -1;
  // 8 means no tile is open. A header sets row to 0 and the next eight lines are taken as pixels,
  // so blank lines and # comments are accepted only between tiles.
  int row = 8;
  while (std::getline(in, line)) {
    ++lineNo;
    if (row < 8) {
      if (line.size() != 8) Fail(file, lineNo, "a tile row needs 8 pixels");
      for (int x = 0; x < 8; ++x) {
        const uint8_t v = PixelValue(line[x]);
        if (v > 3) Fail(file, lineNo, "pixels are '.', '1', '2' or '3'");
        art[tile][row * 8 + x] = v;
      }
      ++row;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword >> tile;
    if (keyword != "tile" || !words || tile < 0 || tile >= kArtTiles) {
      Fail(file, lineNo, "expected \"tile N name\" with N below 512");
    }
    row = 0;
  }
  if (row < 8) Fail(file, lineNo, "the last tile has fewer than 8 rows");
  return art;
}

std::vector<uint8_t> EncodeChr(const TileArt& art) {
  std::vector<uint8_t> chr(static_cast<size_t>(kArtTiles) * 16, 0);
  for (int t = 0; t < kArtTiles; ++t) {
    for (int y = 0; y < 8; ++y) {
      uint8_t low = 0;
      uint8_t high = 0;
      for (int x = 0; x < 8; ++x) {
        const uint8_t v = art[t][y * 8 + x];
        // Bit 7 is the leftmost pixel. The row .123.... gives low 0x50 and high 0x30.
        low = static_cast<uint8_t>(low | ((v & 1) << (7 - x)));
        high = static_cast<uint8_t>(high | ((v >> 1) << (7 - x)));
      }
      chr[t * 16 + y] = low;
      chr[t * 16 + 8 + y] = high;
    }
  }
  return chr;
}

std::array<uint8_t, 64> MirrorPartners(const TileArt& art) {
  std::array<uint8_t, 64> partner{};
  for (int t = 0; t < 64; ++t) {
    const TilePixels mirrored = Flipped(art[t]);
    partner[t] = static_cast<uint8_t>(t);
    if (mirrored == art[t]) continue;  // symmetric: its own partner
    // The lowest matching number wins, so with duplicate drawings the relation need not run both
    // ways.
    for (int u = 0; u < 64; ++u) {
      if (art[u] == mirrored) {
        partner[t] = static_cast<uint8_t>(u);
        break;
      }
    }
  }
  return partner;
}

}  // namespace korvix::cartridge
