/*
 * Gives the fuzz targets their common ground: cutting one input into several files, putting bytes
 * on disk for code that takes a path, and stopping the process when a check fails. The scratch
 * folder is created on the first request and shared by later writes in the process, so equal names
 * overwrite each other. Fail ends in abort rather than an exception, so a target's catch blocks
 * cannot swallow a broken invariant.
 */
#include "fuzz_input.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvix::fuzz {

// The parts are views into data, which must outlive them. With a count of 2, the input A,
// separator, B, separator, C gives A and then B, separator, C.
std::vector<std::span<const uint8_t>> SplitParts(std::span<const uint8_t> data, size_t count) {
  std::vector<std::span<const uint8_t>> parts;
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  size_t pos = 0;
  while (parts.size() + 1 < count) {
    const size_t at = text.find(kPartSeparator, pos);
    if (at == std::string_view::npos) break;
    parts.push_back(data.subspan(pos, at - pos));
    pos = at + kPartSeparator.size();
  }
  parts.push_back(data.subspan(pos));
  while (parts.size() < count) parts.push_back({});
  return parts;
}

std::string AsText(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> AsBytes(std::span<const uint8_t> bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> JoinParts(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.insert(out.end(), kPartSeparator.begin(), kPartSeparator.end());
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

namespace {

std::string MakeScratchFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "korvix-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("korvix fuzz: cannot create a scratch folder");
    std::abort();
  }
  return pattern;
}

struct TScratch {
  std::string path = MakeScratchFolder();
  pid_t owner = ::getpid();
  ~TScratch() {
    // A forked child (none here, but libFuzzer's -fork mode) leaves it to its parent.
    if (::getpid() != owner) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::string& ScratchFolder() {
  static const TScratch scratch;
  return scratch.path;
}

std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  // Truncating matters because names are reused from run to run: a shorter input must not keep the
  // tail of a longer one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write a scratch file");
  return path;
}

std::string WriteScratchFile(const std::string& name, const std::string& text) {
  return WriteScratchFile(
      name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Fail(const char* what) {
  std::fprintf(stderr, "korvix fuzz: invariant broken: %s\n", what);
  std::abort();
}

}  // namespace korvix::fuzz
