#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/command_info.h"

namespace korvix::cli {

// A parsed command line: the command, its positional arguments and its options by
// name ("--grid" maps to "" for a switch).
struct TInvocation {
  const TCommandInfo* Command = nullptr;
  std::vector<std::string> Arguments;
  std::map<std::string, std::string> Options;
};

}  // namespace korvix::cli
