#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_info.h"
#include "cli/invocation.h"

namespace korvix::cli {

class TCommandContext;

// A command and what runs it. Each command is one file under src/cli/commands that
// defines `TCliCommand <Name>Command()`, named in the list in cli_commands.cpp.
// Run returns the exit status and throws for failures (see RunCommand).
struct TCliCommand {
  TCommandInfo Info;
  int (*Run)(const TCommandContext& context);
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
