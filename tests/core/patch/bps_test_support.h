/*
 * Makes repeatable pseudo-random bytes and assembles BPS patches from single actions. The
 * builder's constructor writes the header, each action call appends to one shared buffer in call
 * order and returns the builder so that calls chain, and closing works on a copy of that buffer.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "patch/bps_number.h"
#include "rom/crc32.h"

namespace korvix::test {

using TBytes = std::vector<uint8_t>;

inline TBytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  TBytes bytes(size);
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

// Builds BPS patches by hand, action by action, for readers to be tested against:
// Finish closes it with the CRC-32s of the given files and of the patch itself.
class TBPSBuilder {
 public:
  // The metadata's length comes before its text, so empty metadata still costs a number for the
  // length 0.
  TBPSBuilder(uint64_t sourceSize, uint64_t targetSize, const std::string& metadata = {}) {
    bytes = {'B', 'P', 'S', '1'};
    AppendBPSNumber(bytes, sourceSize);
    AppendBPSNumber(bytes, targetSize);
    AppendBPSNumber(bytes, metadata.size());
    bytes.insert(bytes.end(), metadata.begin(), metadata.end());
  }
  TBPSBuilder& SourceRead(uint64_t length) { return Action(0, length); }
  TBPSBuilder& TargetRead(const TBytes& data) {
    Action(1, data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  TBPSBuilder& SourceCopy(uint64_t length, int64_t offset) {
    Action(2, length);
    AppendBPSNumber(bytes, BPSSignedOffset(offset));
    return *this;
  }
  TBPSBuilder& TargetCopy(uint64_t length, int64_t offset) {
    Action(3, length);
    AppendBPSNumber(bytes, BPSSignedOffset(offset));
    return *this;
  }
  TBytes Finish(const TBytes& source, const TBytes& target) const {
    return Close(Crc32(source.data(), source.size()), Crc32(target.data(), target.size()));
  }
  TBytes Close(uint32_t sourceCRC, uint32_t targetCRC) const {
    TBytes patch = bytes;
    for (const uint32_t crc : {sourceCRC, targetCRC})
      for (int k = 0; k < 4; ++k) patch.push_back(uint8_t(crc >> (8 * k)));
    // The patch's own checksum covers the two before it, so it has to be computed after they are
    // appended and before its own bytes are.
    const uint32_t own = Crc32(patch.data(), patch.size());
    for (int k = 0; k < 4; ++k) patch.push_back(uint8_t(own >> (8 * k)));
    return patch;
  }

  TBytes bytes;

 private:
  TBPSBuilder& Action(int kind, uint64_t length) {
    // The kind sits in the low two bits and the length less one above them: a TargetRead of 5
    // bytes gives (4 << 2) | 1 = 17. The length must be at least 1, as the unsigned subtraction
    // would wrap at 0.
    AppendBPSNumber(bytes, ((length - 1) << 2) | uint64_t(kind));
    return *this;
  }
};

}  // namespace korvix::test
