/*
 * Copies argv unchanged into strings, taking its bytes to be UTF-8 already.
 */
#include "platform/program_arguments.h"

namespace korvix {

std::vector<std::string> TProgramArguments::Utf8(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace korvix
