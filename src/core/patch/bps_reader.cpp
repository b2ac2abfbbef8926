/*
 * Parses a BPS patch and builds the target from it in two passes over the same action stream.
 * ReadBPSHeader takes the sizes, metadata and checksums and finds where the actions begin.
 * ApplyBPS then runs WalkActions once to check every action and learn how far into the source they
 * read, compares that with the source given, and only then allocates the target and walks again to
 * fill it. The filling walk repeats none of the checks, so both walks must get the same patch,
 * header and source, in that order.
 */
#include "patch/bps_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "patch/bps_number.h"
#include "patch/patch_size_limit.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

constexpr size_t kMagicSize = 4;
constexpr size_t kFooterSize = 12;  // source, target and patch CRC-32, low byte first

// The values are the low two bits of an action's number, which WalkActions switches on, so they
// cannot be renumbered.
enum TAction : uint8_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

std::string Dec(uint64_t value) {
  return std::to_string(value);
}

// "1 byte", "2 bytes".
std::string Bytes(uint64_t count) {
  return Dec(count) + (count == 1 ? " byte" : " bytes");
}

// What is wrong with a number ReadBPSNumber could not read at `at`.
std::string NumberFault(std::span<const uint8_t> bytes, size_t at) {
  return BPSNumberTooLarge(bytes, at) ? "is a number too large for any file" : "is cut short";
}

// Eight uppercase digits with leading zeros, so 0x1A2B reads "00001A2B"; the buffer has room for
// them and the terminator.
std::string Crc(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

[[noreturn]] void Malformed(const std::string& what) {
  throw EBPSFormatError("This is not a valid BPS patch: " + what);
}

// The caller must make sure that four bytes exist at `at`.
uint32_t ReadLE32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// Walks the actions of a patch whose header has been read. The first walk (Apply false)
// checks every action against the sizes, writes nothing and returns how far into the
// source the actions read; the second fills `target`, which the first walk (and the
// caller's check of that extent against the source) has proven safe. Reads from the
// source are checked against the larger of the source given and the one announced, so
// that a source shorter than the patch's own is told apart from a broken patch.
template <bool Apply>
uint64_t WalkActions(std::span<const uint8_t> patch, const TBPSHeader& header,
                     std::span<const uint8_t> source, uint8_t* target) {
  // Cutting off the footer keeps numbers and literal bytes from running into the checksums.
  // Positions still count from the start of the patch, so the errors name real patch offsets.
  const std::span<const uint8_t> actions = patch.first(patch.size() - kFooterSize);
  const uint64_t targetSize = header.TargetSize;
  const uint64_t sourceSize = std::max<uint64_t>(source.size(), header.SourceSize);
  uint64_t sourceEnd = 0;
  size_t pos = header.ActionsAt;
  uint64_t written = 0;
  uint64_t sourceFrom = 0;  // where the next SourceCopy starts, before its offset
  uint64_t targetFrom = 0;  // where the next TargetCopy starts, before its offset
  // Reads a copy's signed offset at the shared `pos`, moving past it, and returns the new start.
  // The lowest bit is the sign: from 10, code 6 gives 13 and code 7 gives 7.
  const auto moved = [&](uint64_t from, uint64_t limit, size_t actionAt, const char* what) {
    const size_t offsetAt = pos;
    const std::optional<uint64_t> code = ReadBPSNumber(actions, pos);
    if (!Apply && !code) {
      Malformed("the " + std::string(what) + " at byte " + Dec(actionAt) + " " +
                (BPSNumberTooLarge(actions, offsetAt) ? "has an offset too large for any file."
                                                      : "is cut short."));
    }
    const uint64_t distance = *code >> 1;
    const bool negative = *code & 1;
    // Compares distances instead of sums, so nothing can wrap. With `from` 10 and `limit` 12, a
    // distance of 3 is refused; 2 lands on the limit itself and is left to the caller's own check.
    if (!Apply && (negative ? distance > from : distance > limit - std::min(limit, from))) {
      Malformed("the " + std::string(what) + " at byte " + Dec(actionAt) +
                " starts outside the file it copies from.");
    }
    return negative ? from - distance : from + distance;
  };
  while (pos < actions.size()) {
    const size_t actionAt = pos;
    const std::optional<uint64_t> code = ReadBPSNumber(actions, pos);
    if (!Apply && !code) {
      Malformed("the action at byte " + Dec(actionAt) + " " + NumberFault(actions, actionAt) + ".");
    }
    // The low two bits are the kind and the rest is the length less one, so no action is empty:
    // code 11 is a TargetCopy (3) of 2 + 1 = 3 bytes.
    const uint64_t length = (*code >> 2) + 1;
    // `written` never passes `targetSize` in the checking walk because of this test, so the
    // subtraction cannot wrap.
    if (!Apply && length > targetSize - written) {
      Malformed("the action at byte " + Dec(actionAt) + " writes past the end of the " +
                Dec(targetSize) + "-byte result.");
    }
    switch (*code & 3) {
      case kSourceRead:
        if (!Apply && written + length > sourceSize) {
          Malformed("the SourceRead at byte " + Dec(actionAt) +
                    " reads past the end of the file being patched.");
        }
        // The furthest end wins, since a SourceCopy may go back to earlier bytes. It can lie
        // beyond the source given when the patch announces a larger one; ApplyBPS tests for that
        // before anything is copied.
        sourceEnd = std::max(sourceEnd, written + length);
        if (Apply) std::memcpy(target + written, source.data() + written, length);
        break;
      case kTargetRead:
        if (!Apply && length > actions.size() - pos) {
          Malformed("the TargetRead at byte " + Dec(actionAt) + " is cut short.");
        }
        if (Apply) std::memcpy(target + written, actions.data() + pos, length);
        // Both walks must step over the literal bytes, or the next action's number would be read
        // from the middle of them.
        pos += length;
        break;
      case kSourceCopy: {
        sourceFrom = moved(sourceFrom, sourceSize, actionAt, "SourceCopy");
        if (!Apply && length > sourceSize - sourceFrom) {
          Malformed("the SourceCopy at byte " + Dec(actionAt) +
                    " reads past the end of the file being patched.");
        }
        sourceEnd = std::max(sourceEnd, sourceFrom + length);
        if (Apply) std::memcpy(target + written, source.data() + sourceFrom, length);
        // The next SourceCopy's offset counts from the end of this one, whatever other actions
        // come between.
        sourceFrom += length;
        break;
      }
      case kTargetCopy: {
        // Copies byte by byte: a copy may read what it has just written.
        targetFrom = moved(targetFrom, written, actionAt, "TargetCopy");
        // Checking the start is enough, because reading and writing advance together. With 5 bytes
        // written, a copy of 3 from place 4 repeats that byte into places 5 to 7. A TargetCopy as
        // the first action is always refused.
        if (!Apply && targetFrom >= written) {
          Malformed("the TargetCopy at byte " + Dec(actionAt) +
                    " reads bytes that are not written yet.");
        }
        if (Apply) {
          for (uint64_t k = 0; k < length; ++k) target[written + k] = target[targetFrom + k];
        }
        targetFrom += length;
        break;
      }
    }
    written += length;
  }
  // Overruns were refused in the loop, so this catches actions that end too early; an empty target
  // with no actions passes.
  if (!Apply && written != targetSize) {
    Malformed("its actions make " + Dec(written) + " bytes where it announces " + Dec(targetSize) +
              ".");
  }
  return sourceEnd;
}

}  // namespace

EBPSWrongSourceError::EBPSWrongSourceError(uint32_t expected, uint32_t found)
    : EKorvixError("This patch is for a different ROM (CRC32 expected " + Crc(expected) +
                   ", found " + Crc(found) + ")"),
      expected_(expected),
      found_(found) {}

TBPSHeader ReadBPSHeader(std::span<const uint8_t> patch) {
  if (patch.size() < kMagicSize || std::memcmp(patch.data(), "BPS1", kMagicSize) != 0) {
    Malformed("it does not start with \"BPS1\".");
  }
  // The shortest patch is 19 bytes: the magic, three one-byte numbers and the footer. This also
  // keeps the footer reads below in range.
  if (patch.size() < kMagicSize + 3 + kFooterSize) Malformed("it is cut short.");
  const std::span<const uint8_t> body = patch.first(patch.size() - kFooterSize);
  TBPSHeader header;
  size_t pos = kMagicSize;
  // Each call moves `pos` on, so the three numbers must be asked for in the order they are stored.
  const auto number = [&](const char* what) {
    const size_t at = pos;
    const std::optional<uint64_t> value = ReadBPSNumber(body, pos);
    if (!value) Malformed(std::string("its ") + what + " " + NumberFault(body, at) + ".");
    return *value;
  };
  header.SourceSize = number("source size");
  header.TargetSize = number("target size");
  const uint64_t metadataSize = number("metadata size");
  if (metadataSize > body.size() - pos) Malformed("its metadata runs into the checksums.");
  header.Metadata.assign(reinterpret_cast<const char*>(body.data() + pos), metadataSize);
  header.ActionsAt = pos + metadataSize;
  header.SourceCRC = ReadLE32(patch, body.size());
  header.TargetCRC = ReadLE32(patch, body.size() + 4);
  header.PatchCRC = ReadLE32(patch, body.size() + 8);
  // Covers everything before the patch's own checksum, including the source and target checksums.
  const uint32_t patchCRC = Crc32(patch.data(), patch.size() - 4);
  if (patchCRC != header.PatchCRC) {
    Malformed("its own checksum does not match (CRC32 expected " + Crc(header.PatchCRC) +
              ", found " + Crc(patchCRC) + "); the file is damaged.");
  }
  // Tested after the checksum, so a damaged size is reported as damage, and before ApplyBPS
  // allocates a target of the announced size.
  for (const uint64_t size : {header.SourceSize, header.TargetSize}) {
    if (size > kMaxPatchedFileSize) {
      throw EBPSFormatError("This patch is for files of " + std::to_string(size) +
                            " bytes; patches can be applied to files of at most " +
                            std::to_string(kMaxPatchedFileSize) + " bytes.");
    }
  }
  return header;
}

std::vector<uint8_t> ApplyBPS(std::span<const uint8_t> patch, std::span<const uint8_t> source,
                              TBPSSourceCheck check) {
  const TBPSHeader header = ReadBPSHeader(patch);
  const uint64_t sourceEnd = WalkActions<false>(patch, header, source, nullptr);
  // Applies under Force too, because the second walk copies from the source without looking at its
  // size.
  if (sourceEnd > source.size()) {
    throw EBPSShortSourceError("The file is shorter than the patch expects: it has " +
                               Bytes(source.size()) + ", the patch reads " + Bytes(sourceEnd) +
                               " of the " + Dec(header.SourceSize) + "-byte file it was made for.");
  }
  const bool verify = check == TBPSSourceCheck::Verify;
  if (verify) {
    const uint32_t found = Crc32(source.data(), source.size());
    if (source.size() != header.SourceSize || found != header.SourceCRC) {
      throw EBPSWrongSourceError(header.SourceCRC, found);
    }
  }
  std::vector<uint8_t> target(header.TargetSize);
  WalkActions<true>(patch, header, source, target.data());
  const uint32_t found = Crc32(target.data(), target.size());
  // Under Verify the source has already matched in size and CRC-32, so a wrong result points to
  // the patch. Force returns the result as it is.
  if (verify && found != header.TargetCRC) {
    throw EBPSDamagedPatchError(
        "This BPS patch does not make the file it was made for (CRC32 expected " +
        Crc(header.TargetCRC) + ", found " + Crc(found) + "); the patch is damaged.");
  }
  return target;
}

}  // namespace korvix
