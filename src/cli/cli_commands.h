#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace korvix::cli {

inline constexpr const char* kCliName = "korvix-cli";
inline constexpr const char* kCliVersion = "0.1";

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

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

const std::vector<TCommandInfo>& CommandInfos();
const TCommandInfo* FindCommand(const std::string& name);
const TOptionInfo* FindOption(const TCommandInfo& command, const std::string& name);

std::string GeneralHelp();
std::string CommandHelp(const TCommandInfo& command);

// Runs a parsed command. Returns the exit status: 0 on success; 1 after one line on
// `err` that names the file and the problem; 2 after a usage message on `err` when
// a value has the wrong form. A failing command leaves every file as it was.
int RunCommand(const TInvocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace korvix::cli
