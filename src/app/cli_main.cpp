// korvix-cli: hands the command line to the command library.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  return korvix::cli::TCommandLine::Run({argv + 1, argv + argc}, std::cout, std::cerr);
}
