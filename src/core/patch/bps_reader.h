#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rom/errors.h"

namespace korvix {

// A patch that is not a well-formed BPS patch, or one that cannot be applied to the file
// it was given; the text says what is wrong and where.
class EBPSFormatError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// A well-formed patch made for another file than the one it was given: "This patch is
// for a different ROM (CRC32 expected X, found Y)". Kept apart from EBPSFormatError so
// that a caller can offer to go on anyway (TBPSSourceCheck::Force), and only then.
class EBPSWrongSourceError : public EKorvixError {
 public:
  EBPSWrongSourceError(uint32_t expected, uint32_t found);
  uint32_t Expected() const { return expected_; }
  uint32_t Found() const { return found_; }

 private:
  uint32_t expected_;
  uint32_t found_;
};

// A patch that, applied to the very source it was made for (size and CRC-32 match),
// makes a result of another CRC-32 than it announces: the patch itself is damaged.
// Kept apart so that a caller can still write the result after a warning
// (TBPSSourceCheck::Force), and only then.
class EBPSDamagedPatchError : public EBPSFormatError {
 public:
  using EBPSFormatError::EBPSFormatError;
};

// A source shorter than the patch reads from: the patch may be sound, the file given is
// not the whole file it was made for (an empty file, a ROM cut short).
class EBPSShortSourceError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// Whether ApplyBPS insists on the source the patch was made from.
enum class TBPSSourceCheck {
  Verify,  // a source of another size or CRC-32, or a result of another CRC-32, is refused
  Force,   // both are accepted; every action must still stay inside the given source
};

// What a BPS patch says about itself.
struct TBPSHeader {
  uint64_t SourceSize = 0;
  uint64_t TargetSize = 0;
  std::string Metadata;
  uint32_t SourceCRC = 0;
  uint32_t TargetCRC = 0;
  uint32_t PatchCRC = 0;
  size_t ActionsAt = 0;  // where the first action starts in the patch
};

// Reads the header and the three checksums. Throws EBPSFormatError for a patch that does
// not start with "BPS1", is cut short, has a metadata text running into the checksums, a
// patch checksum that does not match, or sizes above kMaxPatchedFileSize.
TBPSHeader ReadBPSHeader(std::span<const uint8_t> patch);

// Applies a BPS patch to `source` and returns the target. Everything is checked before
// the target is built: the header (as ReadBPSHeader); every action: lengths that stay
// inside the target, SourceRead and SourceCopy inside the larger of the source given and
// the one the patch announces, TargetRead inside the patch, TargetCopy only from bytes
// already written, and actions that fill the target exactly; then that the source holds
// every byte the actions read (EBPSShortSourceError, forced or not), and the source's
// size and CRC-32 (EBPSWrongSourceError unless forced). A result whose CRC-32 differs
// from the patch's throws EBPSDamagedPatchError unless forced.
std::vector<uint8_t> ApplyBPS(std::span<const uint8_t> patch, std::span<const uint8_t> source,
                              TBPSSourceCheck check = TBPSSourceCheck::Verify);

}  // namespace korvix
