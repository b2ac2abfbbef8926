#pragma once

#include <cstddef>
#include <cstdint>

namespace korvix {

// The standard CRC-32 of zlib and ZIP over `size` bytes.
uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace korvix
