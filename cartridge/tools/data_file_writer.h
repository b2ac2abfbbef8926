#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace korvix::cartridge {

// Symbols of ld65's label file ("al 00C123 .Name"), by name.
std::map<std::string, uint32_t> ReadLabels(const std::filesystem::path& file);

// The editor's data file for the linked cartridge: every offset taken from the
// link's labels, the mapper facts and the signature from the ROM itself.
// Checks that the palette slot of the ROM is empty and can hold the routine.
std::string DataFileText(const std::map<std::string, uint32_t>& labels,
                         const std::vector<uint8_t>& rom, size_t routineSize);

}  // namespace korvix::cartridge
