// script: a Python script run against the ROM, which is saved when the script changed
// it. The words after the script and the ROM are the script's own (TScriptLauncher).
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "cli/script_launcher.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  std::vector<std::string> words;
  if (context.Has("--dry-run")) words.push_back("--dry-run");
  if (context.Has("--data")) {
    words.push_back("--data");
    words.push_back(context.Text("--data"));
  }
  words.push_back("--");
  for (size_t i = 0; context.HasArgument(i); ++i) words.push_back(context.Argument(i));
  return TScriptLauncher::Run(words, std::cerr);
}

}  // namespace

TCliCommand ScriptCommand() {
  return {{"script",
           {"SCRIPT.py", "ROM"},
           {"ARGS..."},
           {{"--dry-run", nullptr, "run the script, save nothing"}, kDataOption},
           "run a Python script with the ROM bound as `game`, then save the ROM if it "
           "changed (options go before SCRIPT.py; ARGS are the script's)"},
          Run};
}

}  // namespace korvix::cli
