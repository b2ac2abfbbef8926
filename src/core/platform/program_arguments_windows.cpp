/*
 * Splits the process's own UTF-16 command line and converts each word to UTF-8; argc and argv
 * serve only when that split fails.
 */
#include <windows.h>
// after windows.h, which it builds on
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/utf16_text.h"

namespace korvix {

std::vector<std::string> TProgramArguments::Utf8(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(words[i]));
  // The pointers and words are one block, so one call frees them.
  LocalFree(words);
  return arguments;
}

}  // namespace korvix
