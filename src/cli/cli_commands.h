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

class TCommandContext;

struct TOptionInfo {
  const char* Name;       // "--scale"
  const char* ValueName;  // "N"; nullptr for a switch
  const char* Help;
};

// The options that several commands share.
inline constexpr TOptionInfo kDataOption{"--data", "FILE",
                                         "use this data file instead of choosing one"};
inline constexpr TOptionInfo kOutputOption{"--output", "FILE",
                                           "write the changed ROM here instead of in place"};

// One command: its positional arguments (the optional ones last) and its options.
struct TCommandInfo {
  const char* Name;
  std::vector<const char*> Arguments;
  std::vector<const char*> OptionalArguments;
  std::vector<TOptionInfo> Options;
  const char* Summary;
};

// A command and what runs it. Each command is one file under src/cli/commands that
// defines `TCliCommand <Name>Command()`, named in the list in cli_commands.cpp.
// Run returns the exit status and throws for failures (see RunCommand).
struct TCliCommand {
  TCommandInfo Info;
  int (*Run)(const TCommandContext& context);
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
