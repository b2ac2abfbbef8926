#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// How CreateBPS makes its patch.
enum class TBPSMethod {
  Smallest,  // both writers, the smaller patch kept
  Delta,     // CreateDeltaBPS
  Linear,    // CreateLinearBPS
};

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
