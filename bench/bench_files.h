#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace korvix::bench {

// The demo cartridge and its data file as the build made them.
std::string DemoROMPath();
std::string DemoDataFilePath();
// False, with the benchmark marked as failed, when the build made no demo cartridge.
bool DemoBuilt(benchmark::State& state);

// A file of this run's scratch folder under the system's temporary folder, which
// goes with everything in it when the run ends.
std::string ScratchFile(const std::string& name);

// The large game (TLargeGame) written once per run to the scratch folder.
const std::string& LargeROMPath();
const std::string& LargeDataFilePath();

// The floor of reading and writing files: plain POSIX calls, no temporary file, no
// flush to disk. ReadFileBytes fills `into` (already sized to the file) and returns
// the bytes read; WriteFileBytes writes over the file in place, since cutting it
// first makes the file system allocate afresh on every write; with `sync` it also
// waits for the disk (fsync).
size_t ReadFileBytes(const std::string& path, std::vector<uint8_t>& into);
void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, bool sync = false);

}  // namespace korvix::bench
