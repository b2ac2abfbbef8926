/*
 * Parses a BPS patch and rebuilds the target from it. ReadBPSHeader validates the frame around the
 * actions and finds where they start; ApplyBPS then compares the source and runs WalkActions twice
 * over the same bytes, first to check and then to write. The target is allocated only once the
 * first walk has passed. The writing walk skips the checks, so it must not run without a checking
 * walk over the same patch, header and source.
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

enum TAction : uint8_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

// A 64-bit value needs at most 16 digits, so the buffer holds it with its terminator.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Crc(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

[[noreturn]] void Malformed(const std::string& what) {
  throw EBPSFormatError("This is not a valid BPS patch: " + what);
}

// Reads four bytes from `at` without a check; the caller makes sure they are there.
uint32_t ReadLE32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

// Walks the actions of a patch whose header has been read. The first walk (Apply false)
// checks every action against the sizes and writes nothing; the second fills `target`,
// which the first walk has proven safe.
template <bool Apply>
void WalkActions(std::span<const uint8_t> patch, const TBPSHeader& header,
                 std::span<const uint8_t> source, uint8_t* target) {
  // With the footer cut off, neither a number nor a TargetRead can run into the checksums.
  const std::span<const uint8_t> actions = patch.first(patch.size() - kFooterSize);
  const uint64_t targetSize = header.TargetSize;
  size_t pos = header.ActionsAt;
  uint64_t written = 0;
  uint64_t sourceFrom = 0;  // where the next SourceCopy starts, before its offset
  uint64_t targetFrom = 0;  // where the next TargetCopy starts, before its offset
  // Decodes a copy's signed offset and returns the place it starts at. `from` is where the last
  // copy of that kind ended and `limit` the end of the data it may read. The lowest bit is the
  // sign: code 6 moves forward 3, code 7 back 3.
  const auto moved = [&](uint64_t from, uint64_t limit, size_t actionAt, const char* what) {
    const std::optional<uint64_t> code = ReadBPSNumber(actions, pos);
    if (!Apply && !code)
      Malformed("the " + std::string(what) + " at byte " + Hex(actionAt) + " is cut short.");
    const uint64_t distance = *code >> 1;
    const bool negative = *code & 1;
    // Compares by subtraction, so that a huge distance cannot wrap the sum. With limit 100 and
    // from 40, forward distances up to 60 pass and backward ones up to 40.
    if (!Apply && (negative ? distance > from : distance > limit - std::min(limit, from))) {
      Malformed("the " + std::string(what) + " at byte " + Hex(actionAt) +
                " starts outside the file it copies from.");
    }
    return negative ? from - distance : from + distance;
  };
  while (pos < actions.size()) {
    // Kept for the messages, since reading the code moves pos.
    const size_t actionAt = pos;
    const std::optional<uint64_t> code = ReadBPSNumber(actions, pos);
    if (!Apply && !code) Malformed("the action at byte " + Hex(actionAt) + " is cut short.");
    const uint64_t length = (*code >> 2) + 1;
    // written never passes targetSize, so the subtraction cannot wrap. Once this holds, written +
    // length cannot overflow in the cases below either.
    if (!Apply && length > targetSize - written) {
      Malformed("the action at byte " + Hex(actionAt) + " writes past the end of the " +
                Hex(targetSize) + "-byte result.");
    }
    switch (*code & 3) {
      case kSourceRead:
        // Measured against the source actually given, not header.SourceSize, since a forced run
        // may bring a file of another size.
        if (!Apply && written + length > source.size()) {
          Malformed("the SourceRead at byte " + Hex(actionAt) +
                    " reads past the end of the file being patched.");
        }
        if (Apply) std::memcpy(target + written, source.data() + written, length);
        break;
      case kTargetRead:
        if (!Apply && length > actions.size() - pos) {
          Malformed("the TargetRead at byte " + Hex(actionAt) + " is cut short.");
        }
        if (Apply) std::memcpy(target + written, actions.data() + pos, length);
        // The literal bytes lie right behind the action's code; the next action starts after them.
        pos += length;
        break;
      case kSourceCopy: {
        sourceFrom = moved(sourceFrom, source.size(), actionAt, "SourceCopy");
        // moved has kept sourceFrom within the source, so the room left cannot wrap.
        if (!Apply && length > source.size() - sourceFrom) {
          Malformed("the SourceCopy at byte " + Hex(actionAt) +
                    " reads past the end of the file being patched.");
        }
        if (Apply) std::memcpy(target + written, source.data() + sourceFrom, length);
        sourceFrom += length;
        break;
      }
      case kTargetCopy: {
        // Copies byte by byte: a copy may read what it has just written.
        targetFrom = moved(targetFrom, written, actionAt, "TargetCopy");
        // Checking the start is enough, because each byte written makes one more readable. With
        // written 10 and targetFrom 9, a length of 5 repeats byte 9 five times.
        if (!Apply && targetFrom >= written) {
          Malformed("the TargetCopy at byte " + Hex(actionAt) +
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
  // Actions that write too much are refused in the loop, so only a result that falls short gets
  // here.
  if (!Apply && written != targetSize) {
    Malformed("its actions make " + Hex(written) + " bytes where it announces " + Hex(targetSize) +
              ".");
  }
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
  // The 3 is one byte for each of the three sizes, the least they can take. This also keeps the
  // footer subtraction below from wrapping.
  if (patch.size() < kMagicSize + 3 + kFooterSize) Malformed("it is cut short.");
  const std::span<const uint8_t> body = patch.first(patch.size() - kFooterSize);
  TBPSHeader header;
  size_t pos = kMagicSize;
  const auto number = [&](const char* what) {
    const std::optional<uint64_t> value = ReadBPSNumber(body, pos);
    if (!value) Malformed(std::string("its ") + what + " is cut short.");
    return *value;
  };
  header.SourceSize = number("source size");
  header.TargetSize = number("target size");
  const uint64_t metadataSize = number("metadata size");
  // The size comes from the patch, so it is compared with the bytes left before the text is read.
  if (metadataSize > body.size() - pos) Malformed("its metadata runs into the checksums.");
  header.Metadata.assign(reinterpret_cast<const char*>(body.data() + pos), metadataSize);
  header.ActionsAt = pos + metadataSize;
  header.SourceCRC = ReadLE32(patch, body.size());
  header.TargetCRC = ReadLE32(patch, body.size() + 4);
  header.PatchCRC = ReadLE32(patch, body.size() + 8);
  // Covers all but the last four bytes, which hold this checksum itself.
  const uint32_t patchCRC = Crc32(patch.data(), patch.size() - 4);
  if (patchCRC != header.PatchCRC) {
    Malformed("its own checksum does not match (CRC32 expected " + Crc(header.PatchCRC) +
              ", found " + Crc(patchCRC) + "); the file is damaged.");
  }
  // Comes after the checksum, so that a damaged patch is reported as damaged and not as too large.
  // ApplyBPS relies on this limit when it allocates the target.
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
  const bool verify = check == TBPSSourceCheck::Verify;
  if (verify) {
    const uint32_t found = Crc32(source.data(), source.size());
    if (source.size() != header.SourceSize || found != header.SourceCRC) {
      throw EBPSWrongSourceError(header.SourceCRC, found);
    }
  }
  WalkActions<false>(patch, header, source, nullptr);
  std::vector<uint8_t> target(header.TargetSize);
  WalkActions<true>(patch, header, source, target.data());
  const uint32_t found = Crc32(target.data(), target.size());
  // A forced run may start from another source and so end in other bytes; its result is not held
  // to the patch's checksum.
  if (verify && found != header.TargetCRC) {
    throw EBPSFormatError("This BPS patch does not make the file it was made for (CRC32 expected " +
                          Crc(header.TargetCRC) + ", found " + Crc(found) +
                          "); the patch is damaged.");
  }
  return target;
}

}  // namespace korvix
