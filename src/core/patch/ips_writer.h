#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvix {

// What the IPS format allows a record to be. The defaults are the format's own; the
// record planner takes them as a parameter so that tests can shrink them and check the
// layout against an exhaustive search.
struct TIPSLimits {
  uint32_t MaxRecordSize = 0xFFFF;      // a record's 2-byte size (or run count) field
  uint32_t ForbiddenOffset = 0x454F46;  // an offset that reads as "EOF" ends the patch
  uint32_t OffsetLimit = 0x1000000;     // the first offset a 3-byte field cannot hold
};

// One record of a patch. A literal record carries modified[Offset, Offset + Size); a run
// record repeats modified[Offset] Size times.
struct TIPSRecord {
  uint32_t Offset = 0;
  uint32_t Size = 0;
  bool IsRun = false;

  bool operator==(const TIPSRecord&) const = default;
};

// Bytes a record takes in the patch: a 5-byte header plus its data, or 8 for a run.
inline size_t IPSRecordCost(const TIPSRecord& record) {
  return record.IsRun ? 8 : 5 + size_t{record.Size};
}

// The cheapest list of records (in offset order) that turns `original` into the first
// min(sizes) bytes of `modified` and writes every byte of `modified` past the end of
// `original`. Equal bytes are carried only where that saves a header; no record starts
// at limits.ForbiddenOffset. Throws ERangeError when a byte that must be written lies at
// or past limits.OffsetLimit.
// Limits outside the format's (a MaxRecordSize below 2, which could not step around the
// forbidden offset, a ForbiddenOffset of 0, an OffsetLimit past 0x1000000) throw
// std::invalid_argument.
std::vector<TIPSRecord> PlanIPSRecords(std::span<const uint8_t> original,
                                       std::span<const uint8_t> modified,
                                       const TIPSLimits& limits = {});

// A complete IPS patch that turns `original` into `modified`: "PATCH", the planned
// records, "EOF", and the 3-byte truncation length when `modified` is the shorter.
// Identical inputs give "PATCH" "EOF". Throws ERangeError when the files differ at or
// beyond offset 0x1000000, or when a shorter `modified` is too long for the truncation
// field.
std::vector<uint8_t> CreateIPS(std::span<const uint8_t> original,
                               std::span<const uint8_t> modified);

}  // namespace korvix
