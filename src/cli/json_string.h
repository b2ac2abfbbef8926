#pragma once

#include <string>

namespace korvix::cli {

// Text as a JSON string literal: quotes, backslashes and control characters escaped,
// other bytes (UTF-8 or Latin-1 as the ROM and data file hold them) as they are.
std::string JsonString(const std::string& text);

}  // namespace korvix::cli
