#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rom/errors.h"

namespace korvix {

// A patch that is not a well-formed IPS patch; the text says what is wrong and where.
class EIPSFormatError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// Applies an IPS patch to `input` and returns the result. The whole patch is checked
// before any byte is written: a wrong header, a record cut short, a run of length 0, a
// missing "EOF", bytes after it other than a 3-byte truncation length, or a truncation
// length past the end of the result throw EIPSFormatError. Records past the end of the
// input extend it, with zeros in any hole.
std::vector<uint8_t> ApplyIPS(std::span<const uint8_t> patch, std::span<const uint8_t> input);

}  // namespace korvix
