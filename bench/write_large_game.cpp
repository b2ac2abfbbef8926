// Writes the benchmarks' large game (4 MiB, 255 levels) and its data file, for
// measuring the command-line tool on it: korvix_bench_image DIR writes
// DIR/large.nes and DIR/large.ini.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "large_game.h"
#include "rom/atomic_write.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: korvix_bench_image DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    korvix::WriteFileAtomic((dir / "large.nes").string(), korvix::bench::TLargeGame::Image());
    korvix::WriteFileAtomic((dir / "large.ini").string(),
                            korvix::bench::TLargeGame::DataFileText());
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
