#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korvix::cli {

// korvix-cli's command line: the first word is the command (or --help, -h, help,
// --version); CLI11 reads the command's arguments and options from the rest. Options
// may come anywhere after the command, as "--name value" or "--name=value"; "--" ends
// them; a repeated option keeps its last value. A usage error prints its message and
// the help to `err` and gives 2; otherwise the command runs (RunCommand).
class TCommandLine {
 public:
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace korvix::cli
