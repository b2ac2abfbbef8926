/*
 * Serialises a patch into one growing byte buffer: the constructor lays down the magic, the sizes
 * and the metadata, each action appends its code and operands, and Finish seals the buffer with
 * the checksums. The cost methods size the same numbers the matching actions would append, so a
 * copy's cost holds only until the next copy of its kind moves the position it is measured from.
 */
#include "patch/bps_encoder.h"

#include <utility>

#include "patch/bps_number.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

enum TAction { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

// The kind sits in the low two bits with length - 1 above it: a SourceRead of 5 bytes codes as 4
// << 2 = 16. The length must be at least 1, as 0 would wrap around.
uint64_t ActionCode(int kind, size_t length) {
  return (uint64_t(length - 1) << 2) | uint64_t(kind);
}

void AppendLE32(std::vector<uint8_t>& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(value >> (8 * k)));
}

}  // namespace

TBPSEncoder::TBPSEncoder(std::span<const uint8_t> source, std::span<const uint8_t> target,
                         const std::string& metadata)
    : source_(source), target_(target) {
  patch_ = {'B', 'P', 'S', '1'};
  AppendBPSNumber(patch_, source.size());
  AppendBPSNumber(patch_, target.size());
  AppendBPSNumber(patch_, metadata.size());
  patch_.insert(patch_.end(), metadata.begin(), metadata.end());
}

size_t TBPSEncoder::SourceReadCost(size_t length) const {
  return BPSNumberSize(ActionCode(kSourceRead, length));
}

// The bytes themselves go into the patch too: 32 of them cost 33, but 33 cost 35, as the code then
// needs a second byte.
size_t TBPSEncoder::TargetReadCost(size_t length) const {
  return BPSNumberSize(ActionCode(kTargetRead, length)) + length;
}

size_t TBPSEncoder::SourceCopyCost(size_t from, size_t length) const {
  return BPSNumberSize(ActionCode(kSourceCopy, length)) +
         BPSNumberSize(BPSSignedOffset(int64_t(from) - int64_t(sourceFrom_)));
}

size_t TBPSEncoder::TargetCopyCost(size_t from, size_t length) const {
  return BPSNumberSize(ActionCode(kTargetCopy, length)) +
         BPSNumberSize(BPSSignedOffset(int64_t(from) - int64_t(targetFrom_)));
}

void TBPSEncoder::Action(int kind, size_t length) {
  AppendBPSNumber(patch_, ActionCode(kind, length));
}

void TBPSEncoder::SourceRead(size_t length) {
  Action(kSourceRead, length);
  written_ += length;
}

void TBPSEncoder::TargetRead(size_t length) {
  Action(kTargetRead, length);
  patch_.insert(patch_.end(), target_.begin() + written_, target_.begin() + written_ + length);
  written_ += length;
}

void TBPSEncoder::SourceCopy(size_t from, size_t length) {
  Action(kSourceCopy, length);
  AppendBPSNumber(patch_, BPSSignedOffset(int64_t(from) - int64_t(sourceFrom_)));
  // The next offset counts from the end of this copy, so a copy that carries on from here codes
  // offset 0 in a single byte.
  sourceFrom_ = from + length;
  written_ += length;
}

void TBPSEncoder::TargetCopy(size_t from, size_t length) {
  Action(kTargetCopy, length);
  AppendBPSNumber(patch_, BPSSignedOffset(int64_t(from) - int64_t(targetFrom_)));
  targetFrom_ = from + length;
  written_ += length;
}

std::vector<uint8_t> TBPSEncoder::Finish() {
  AppendLE32(patch_, Crc32(source_.data(), source_.size()));
  AppendLE32(patch_, Crc32(target_.data(), target_.size()));
  // Must come last, as it covers everything before it, the two checksums just added included.
  AppendLE32(patch_, Crc32(patch_.data(), patch_.size()));
  return std::move(patch_);
}

}  // namespace korvix
