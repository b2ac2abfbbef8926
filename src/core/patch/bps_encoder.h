#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// Writes the bytes of a BPS patch, one action at a time, in target order: "BPS1", the
// sizes and the metadata, the actions, and the three CRC-32s. It keeps the relative
// positions the copy actions are coded against, so that writers choose actions by their
// place in the source and the target and ask what each would cost.
class TBPSEncoder {
 public:
  TBPSEncoder(std::span<const uint8_t> source, std::span<const uint8_t> target,
              const std::string& metadata);

  // Bytes of the target written so far.
  size_t Written() const { return written_; }

  // Bytes each action would take in the patch at this point.
  size_t SourceReadCost(size_t length) const;
  size_t TargetReadCost(size_t length) const;
  size_t SourceCopyCost(size_t from, size_t length) const;
  size_t TargetCopyCost(size_t from, size_t length) const;

  // The next `length` bytes of the target, taken from the source at the same place, from
  // the patch, from the source at `from`, or from the target already written at `from`.
  // The callers make sure that the bytes named are the target's; the actions' limits are
  // the format's, checked by the reader.
  void SourceRead(size_t length);
  void TargetRead(size_t length);
  void SourceCopy(size_t from, size_t length);
  void TargetCopy(size_t from, size_t length);

  // The patch, once the actions have written the whole target.
  std::vector<uint8_t> Finish();

 private:
  void Action(int kind, size_t length);

  std::span<const uint8_t> source_;
  std::span<const uint8_t> target_;
  std::vector<uint8_t> patch_;
  size_t written_ = 0;
  size_t sourceFrom_ = 0;
  size_t targetFrom_ = 0;
};

}  // namespace korvix
