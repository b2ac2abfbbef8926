#include "platform/windows_command_line.h"

namespace korvix {

std::string TWindowsCommandLine::Quote(const std::string& Argument) {
  if (!Argument.empty() && Argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return Argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : Argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled, and the mark gets one of its own.
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  // Before the closing mark, backslashes are doubled so that they stay backslashes.
  quoted.append(backslashes * 2, '\\');
  quoted.push_back('"');
  return quoted;
}

std::string TWindowsCommandLine::Join(const std::vector<std::string>& Arguments) {
  std::string line;
  for (const std::string& argument : Arguments) {
    if (!line.empty()) line.push_back(' ');
    line += Quote(argument);
  }
  return line;
}

std::optional<std::string> TWindowsCommandLine::Emulator(const std::string& EmulatorPath,
                                                         const std::string& RomPath, int Setting,
                                                         const std::string& ShortRomPath) {
  const std::string program = Quote(EmulatorPath);
  switch (Setting) {
    case 0:
      return program + " " + RomPath;
    case 1:
      return program + " " + ShortRomPath;
    case 2:
      return program + " \"" + RomPath + "\"";
    default:
      return std::nullopt;
  }
}

}  // namespace korvix
