// Build-time helper of the demo cartridge: turns the text art into CHR data and
// packed mazes, writes the mirror table, the palette files and the data file.
//
//   cartridge_tool chr TILES.txt OUT.chr
//   cartridge_tool mirror TILES.txt OUT.ini
//   cartridge_tool mazes MAZES.txt OUT.inc
//   cartridge_tool datafile LABELS ROM.nes ROUTINE.bin OUT.ini
//   cartridge_tool palette default|composite OUT.pal

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_file_writer.h"
#include "maze_art.h"
#include "palette_files.h"
#include "tile_art.h"

namespace {

using namespace korvix::cartridge;

std::vector<uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file + ": cannot be opened");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error(file + ": cannot be written");
}

void WriteBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
  WriteText(file, std::string(bytes.begin(), bytes.end()));
}

std::string MirrorText(const std::array<uint8_t, 64>& partner) {
  std::string text = "[Mirror]\n";
  for (int t = 0; t < 64; ++t) text += std::to_string(t) + "=" + std::to_string(partner[t]) + "\n";
  return text;
}

int Run(const std::vector<std::string>& a) {
  if (a.size() == 3 && a[0] == "chr") {
    WriteBytes(a[2], EncodeChr(ReadTileArt(a[1])));
  } else if (a.size() == 3 && a[0] == "mirror") {
    WriteText(a[2], MirrorText(MirrorPartners(ReadTileArt(a[1]))));
  } else if (a.size() == 3 && a[0] == "mazes") {
    WriteText(a[2], MazeInclude(ReadMazeArt(a[1])));
  } else if (a.size() == 5 && a[0] == "datafile") {
    const auto routine = ReadBytes(a[3]);
    WriteText(a[4], DataFileText(ReadLabels(a[1]), ReadBytes(a[2]), routine.size()));
  } else if (a.size() == 3 && a[0] == "palette" && (a[1] == "default" || a[1] == "composite")) {
    WriteBytes(a[2], a[1] == "default" ? DefaultPaletteFile() : CompositePaletteFile());
  } else {
    std::cerr << "usage: cartridge_tool chr|mirror|mazes|datafile|palette ...\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "cartridge_tool: " << e.what() << "\n";
    return 1;
  }
}
