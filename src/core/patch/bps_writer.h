#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// How CreateBPS makes its patch.
enum class TBPSMethod {
  Smallest,  // both writers where the delta writer stays quick, the smaller patch kept
  Delta,     // CreateDeltaBPS
  Linear,    // CreateLinearBPS
};

// Source and target bytes together up to which Smallest also runs the delta writer: it
// sorts about this many suffixes, some 0.2 s for a 4 MiB ROM and its hack.
inline constexpr size_t kBPSDeltaLimit = size_t{24} << 20;

// A complete BPS patch that turns `source` into `target`, carrying `metadata` as it is.
// Files larger than kMaxPatchedFileSize throw ERangeError, as no reader would take them.
std::vector<uint8_t> CreateBPS(std::span<const uint8_t> source, std::span<const uint8_t> target,
                               const std::string& metadata = {},
                               TBPSMethod method = TBPSMethod::Smallest);

// The metadata Korvix writes: a small UTF-8 XML document naming the hack and its author,
// with &, <, > and " escaped, each element left out when its text is empty, and an empty
// text when both are:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <patch>
//     <name>…</name>
//     <author>…</author>
//   </patch>
std::string BPSMetadataXML(const std::string& name, const std::string& author);

}  // namespace korvix
