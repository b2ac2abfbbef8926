#include "platform/program_arguments.h"

namespace korvix {

std::vector<std::string> TProgramArguments::Utf8(int Argc, char** Argv) {
  return std::vector<std::string>(Argv, Argv + Argc);
}

}  // namespace korvix
