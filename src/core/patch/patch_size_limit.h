#pragma once

#include <cstdint>

namespace korvix {

// The largest file a patch may make or be applied to: the end of the furthest record an
// IPS patch can hold (a 3-byte offset and a 2-byte size). Patch readers refuse anything
// that would need more, before they allocate a byte.
inline constexpr uint64_t kMaxPatchedFileSize = 0xFFFFFFu + 0xFFFFu;

}  // namespace korvix
