/*
 * Builds a quoted JSON literal in one pass over the bytes, giving short escapes where a case
 * exists and numeric ones to other control characters.
 */
#include "cli/json_string.h"

#include <cstdio>

namespace korvix::cli {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so bytes from 0x80 up do not turn negative and pass the test below 0x20.
  for (const unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace korvix::cli
