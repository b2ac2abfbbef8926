#pragma once

#include <string>
#include <vector>

namespace korvix {

// The program's command-line arguments as UTF-8 (Windows: from the UTF-16 command
// line, since argv holds them in the system's code page, which cannot spell every
// file name). Element 0 is the program.
class TProgramArguments {
 public:
  static std::vector<std::string> Utf8(int argc, char** argv);
};

}  // namespace korvix
