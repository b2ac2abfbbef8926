/*
 * Turns the linker's label file and the linked ROM into the text of the editor's data file. Labels
 * are read into a map first; the text is then built from that map, the ROM bytes and the size of
 * the palette routine. Checks on the palette slot and the iNES header come before any output, and
 * a failure at any point throws, so a caller gets either the whole text or none.
 */
#include "data_file_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvix::cartridge {
namespace {

constexpr size_t kHeaderSize = 16;

uint32_t Label(const std::map<std::string, uint32_t>& labels, const std::string& name) {
  auto it = labels.find(name);
  if (it == labels.end()) throw std::runtime_error("the link exports no symbol " + name);
  return it->second;
}

// File offset of a CPU address in the 32 KB of PRG that NROM maps at $8000.
uint32_t FileOffset(uint32_t address) {
  // The header precedes the PRG in the file, so $8000 becomes 0x10 and $C123 becomes 0x4133. RAM
  // addresses and plain link constants must not pass through here, since values below $8000 throw.
  if (address < 0x8000 || address > 0xFFFF) {
    throw std::runtime_error("address outside the PRG banks: " + std::to_string(address));
  }
  return address - 0x8000 + kHeaderSize;
}

// Uppercase, without prefix or padding: 16 gives "10".
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace

std::map<std::string, uint32_t> ReadLabels(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
  std::map<std::string, uint32_t> labels;
  std::string kind, value, name;
  while (in >> kind >> value >> name) {
    // Records are read as three whitespace-separated words, not by line. The leading dot is
    // dropped from the key, and a repeated name keeps its last value.
    if (kind != "al" || name.empty() || name[0] != '.') continue;
    labels[name.substr(1)] = static_cast<uint32_t>(std::stoul(value, nullptr, 16));
  }
  return labels;
}

std::string DataFileText(const std::map<std::string, uint32_t>& labels,
                         const std::vector<uint8_t>& rom, size_t routineSize) {
  auto at = [&](const std::string& name) { return FileOffset(Label(labels, name)); };
  // Both stay CPU addresses, because their difference gives the code size; FileOffset is applied
  // only where a file position is needed.
  const uint32_t routine = Label(labels, "PaletteRoutine");
  const uint32_t table = Label(labels, "PaletteTable");
  if (routine != Label(labels, "__PALSLOT_START__")) {
    throw std::runtime_error("the palette routine is not linked at its slot");
  }
  if (routineSize > Label(labels, "__PALSLOT_SIZE__")) {
    throw std::runtime_error("palhack.bin is larger than its slot");
  }
  // The size test also covers the later reads of header bytes 4 to 7.
  if (rom.size() < kHeaderSize || rom[0] != 'N' || rom[1] != 'E' || rom[2] != 'S') {
    throw std::runtime_error("the cartridge is not an iNES image");
  }
  for (size_t i = 0; i < routineSize; ++i) {
    if (rom.at(FileOffset(routine) + i) != 0xFF) {
      throw std::runtime_error("the palette slot of the cartridge is not empty");
    }
  }
  const uint32_t signature = at("Signature");

  std::ostringstream out;
  out << "[General]\n";
  for (const char* key : {"LevelPointers", "StartStage", "StartingLives"}) {
    out << key << "=" << Hex(at(key)) << "\n";
  }
  out << "ASMHackInstallOffset=" << Hex(FileOffset(routine)) << "\n";
  for (const char* key :
       {"StartingScore", "StartingPosX", "StartingPosY", "PalettePointer", "TitlePalettePointer"}) {
    out << key << "=" << Hex(at(key)) << "\n";
  }
  // The code in front of the table identifies the routine; the table itself is
  // the per-level palette that the user edits.
  out << "ASMHackCodeSize=" << Hex(table - routine) << "\n";
  out << "ASMHackJSR=" << Hex(at("PaletteCall")) << "\n";
  out << "ASMHackPalLoc=" << Hex(table - routine) << "\n";
  // A count rather than an address, so it is written in decimal and not converted.
  out << "NumberOfLevels=" << Label(labels, "LevelCount") << "\n";
  // The demo's mazes are symmetric about column 11 (column 0 stays blank).
  out << "MirrorColumnSum=22\n";
  // The 64 tile classes that the cartridge's movement code reads.
  out << "TileClasses=" << Hex(at("TileClasses")) << "\n";
  // The RAM byte of the level being played, which Play Test's title follows.
  out << "LevelRAM=" << Hex(Label(labels, "CurrentLevel")) << "\n\n";

  out << "[FreeSpace]\nNumberOfFreeSpace=2\n";
  for (int n = 0; n < 2; ++n) {
    const std::string area = "__FREE" + std::to_string(n);
    const uint32_t start = FileOffset(Label(labels, area + "_START__"));
    const uint32_t size = Label(labels, area + "_SIZE__");
    out << "FreeSpace" << n << "Offset=" << Hex(start) << "\n";
    // The end offset is inclusive: 0x100 bytes at $8000 give 10 to 10F.
    out << "FreeSpace" << n << "EndOffset=" << Hex(start + size - 1) << "\n";
  }

  out << "\n[Mapper]\n";
  // Byte 7 holds the high nibble of the mapper number and byte 6 the low one: 0x40 and 0x10 give
  // 65.
  out << "MapperNum=" << ((rom[7] & 0xF0) | (rom[6] >> 4)) << "\n";
  // Without the cast the stream would print the byte as a character.
  out << "PRGSize=" << static_cast<int>(rom[4]) << "\n";
  out << "CHRSize=" << static_cast<int>(rom[5]) << "\n";
  out << "Vertical=" << (rom[6] & 1) << "\n\n";

  out << "[AutoCheck]\nLocation=" << Hex(signature) << "\n";
  for (int i = 0; i < 4; ++i) {
    out << "Auto" << i + 1 << "=" << Hex(rom.at(signature + i)) << "\n";
  }
  return out.str();
}

}  // namespace korvix::cartridge
