#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvix::fuzz {

// Inputs that hold several files keep them one after another, divided by this line.
// A file may contain it too; the input then simply splits elsewhere, which is as
// good a test as any.
inline constexpr std::string_view kPartSeparator = "\n--korvix-part--\n";

// Splits an input into exactly `count` parts (missing ones empty; the last part keeps
// everything after the (count - 1)th separator).
std::vector<std::span<const uint8_t>> SplitParts(std::span<const uint8_t> data, size_t count);

std::string AsText(std::span<const uint8_t> bytes);
std::vector<uint8_t> AsBytes(std::span<const uint8_t> bytes);

// Joins files for a seed with kPartSeparator.
std::vector<uint8_t> JoinParts(const std::vector<std::vector<uint8_t>>& parts);

// A folder of this process for the readers that take file names: on /dev/shm when
// it exists, so that the files never touch a disk; removed when the process ends.
const std::string& ScratchFolder();
// ScratchFolder()/name with the given content, written directly (not under test).
std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes);
std::string WriteScratchFile(const std::string& name, const std::string& text);

// Ends the run with a report when an invariant of the code under test does not hold.
[[noreturn]] void Fail(const char* what);
inline void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

}  // namespace korvix::fuzz
