#include "patch/bps_writer.h"

#include "patch/bps_delta_writer.h"
#include "patch/bps_linear_writer.h"
#include "patch/patch_size_limit.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// Goes through the input once, so the & of an added entity is not escaped again: A&B becomes
// A&amp;B. Bytes of multi-byte UTF-8 characters never equal these ASCII ones and pass through
// unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<uint8_t> CreateBPS(std::span<const uint8_t> source, std::span<const uint8_t> target,
                               const std::string& metadata, TBPSMethod method) {
  for (const size_t size : {source.size(), target.size()}) {
    if (size > kMaxPatchedFileSize) {
      throw ERangeError("A file of " + std::to_string(size) +
                        " bytes is too large for a patch; the limit is " +
                        std::to_string(kMaxPatchedFileSize) + " bytes.");
    }
  }
  switch (method) {
    case TBPSMethod::Delta:
      return CreateDeltaBPS(source, target, metadata);
    case TBPSMethod::Linear:
      return CreateLinearBPS(source, target, metadata);
    case TBPSMethod::Smallest:
      break;
  }
  // The delta writer runs at every size a patch may have: at the limit it takes a few
  // seconds and some ten bytes of memory per input byte (bench/bps_bench.cpp).
  std::vector<uint8_t> linear = CreateLinearBPS(source, target, metadata);
  std::vector<uint8_t> delta = CreateDeltaBPS(source, target, metadata);
  return delta.size() <= linear.size() ? delta : linear;
}

std::string BPSMetadataXML(const std::string& name, const std::string& author) {
  if (name.empty() && author.empty()) return {};
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patch>\n";
  if (!name.empty()) xml += "  <name>" + Escaped(name) + "</name>\n";
  if (!author.empty()) xml += "  <author>" + Escaped(author) + "</author>\n";
  return xml + "</patch>\n";
}

}  // namespace korvix
