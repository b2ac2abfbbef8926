/*
 * Supplies the files the benchmarks open, read and write: paths fixed at build time for the demo
 * game, and a scratch folder, made on first use, for the rest. The large game is built in memory
 * and written there the first time either of its paths is asked for, then shared by later callers.
 * Plain POSIX helpers do the reading and writing and throw when a file cannot be opened.
 */
#include "bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "fixtures/temp_dir.h"
#include "large_game.h"

namespace korvix::bench {

namespace {

fixtures::TTempDir& Scratch() {
  static fixtures::TTempDir dir;
  return dir;
}

struct TLargeFiles {
  std::string ROM;
  std::string DataFile;
};

const TLargeFiles& LargeFiles() {
  static const TLargeFiles files = [] {
    TLargeFiles f{ScratchFile("large.nes"), ScratchFile("large.ini")};
    const std::vector<uint8_t> image = TLargeGame::Image();
    WriteFileBytes(f.ROM, image);
    const std::string text = TLargeGame::DataFileText();
    WriteFileBytes(f.DataFile,
                   std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return f;
  }();
  return files;
}

}  // namespace

std::string DemoROMPath() {
  return KORVIX_BENCH_DEMO_ROM;
}

std::string DemoDataFilePath() {
  return KORVIX_BENCH_DEMO_DATA;
}

bool DemoBuilt(benchmark::State& state) {
  std::error_code error;
  // The error_code overload makes a failed lookup count as a missing file instead of throwing.
  if (std::filesystem::exists(DemoROMPath(), error) &&
      std::filesystem::exists(DemoDataFilePath(), error)) {
    return true;
  }
  state.SkipWithError("the demo cartridge has not been built");
  return false;
}

std::string ScratchFile(const std::string& name) {
  return Scratch().File(name);
}

const std::string& LargeROMPath() {
  return LargeFiles().ROM;
}

const std::string& LargeDataFilePath() {
  return LargeFiles().DataFile;
}

size_t ReadFileBytes(const std::string& path, std::vector<uint8_t>& into) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = ::read(fd, into.data() + done, into.size() - done);
    // End of file and an error both end the loop, so a count below the buffer's size is the
    // caller's sign of either.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return done;
}

void WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes, bool sync) {
  // Without O_TRUNC a shorter write keeps the old tail: 10 bytes over a 16-byte file leave its
  // last 6.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The result is kept so that the descriptor is closed before a failure throws.
  const bool synced = !sync || ::fsync(fd) == 0;
  ::close(fd);
  if (done != bytes.size() || !synced) throw std::runtime_error("cannot write " + path);
}

}  // namespace korvix::bench
