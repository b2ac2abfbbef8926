// korvix-cli: hands the command line to the command library.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The program writes UTF-8, as its file names are; a console then shows them right.
  SetConsoleOutputCP(CP_UTF8);
  // Lines end in "\n" as on every other system, so that a script reads the same output.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string> arguments = korvix::TProgramArguments::Utf8(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  return korvix::cli::TCommandLine::Run(arguments, std::cout, std::cerr);
}
