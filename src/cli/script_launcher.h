#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korvix::cli {

// korvix-cli script runs its scripts in korvix-script, the program beside korvix-cli
// that embeds Python: korvix-cli itself loads no Python, so every other command starts
// as fast as before. The words after the script and the ROM are the script's own,
// options included, and are handed over untouched.
class TScriptLauncher {
 public:
  // Replaces this process with korvix-script and args (the words after "script"). Only
  // returns on failure: 1 after a line on err naming the program and the problem.
  static int Run(const std::vector<std::string>& args, std::ostream& err);
  // Where korvix-script is looked for: beside the running korvix-cli.
  static std::string RunnerPath();
};

}  // namespace korvix::cli
