#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvix::cli {

// One option of a command: its name, the name of its value, its help line.
struct TOptionInfo {
  const char* Name;       // "--scale"
  const char* ValueName;  // "N"; nullptr for a switch
  const char* Help;
};

// One command: its positional arguments (the optional ones last) and its options.
struct TCommandInfo {
  const char* Name;
  std::vector<const char*> Arguments;
  std::vector<const char*> OptionalArguments;
  std::vector<TOptionInfo> Options;
  const char* Summary;
};

// A parsed command line: the command, its positional arguments and its options by
// name ("--grid" maps to "" for a switch).
struct TInvocation {
  const TCommandInfo* Command = nullptr;
  std::vector<std::string> Arguments;
  std::map<std::string, std::string> Options;
};

}  // namespace korvix::cli
