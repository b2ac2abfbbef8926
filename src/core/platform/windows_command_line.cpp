/*
 * Builds command lines as text: Quote writes one argument, Join strings quoted words together, and
 * Emulator picks one of three shapes in which only the program's path goes through Quote. Quote
 * holds back a run of backslashes until it sees what follows, since that decides how many are
 * written.
 */
#include "platform/windows_command_line.h"

namespace korvix {

std::string TWindowsCommandLine::Quote(const std::string& argument) {
  // An empty argument needs the marks, or it would vanish from the line.
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled, and the mark gets one of its own.
    if (c == '"') {
      // One backslash before a mark becomes three: two are read as one backslash, the third keeps
      // the mark literal.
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

std::string TWindowsCommandLine::Join(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line.push_back(' ');
    line += Quote(argument);
  }
  return line;
}

std::optional<std::string> TWindowsCommandLine::Emulator(const std::string& emulatorPath,
                                                         const std::string& romPath, int setting,
                                                         const std::string& shortRomPath) {
  const std::string program = Quote(emulatorPath);
  switch (setting) {
    case 0:
      return program + " " + romPath;
    case 1:
      return program + " " + shortRomPath;
    case 2:
      // Added without Quote, so a path without blanks gets the marks too and its backslashes stay
      // single.
      return program + " \"" + romPath + "\"";
    default:
      return std::nullopt;
  }
}

}  // namespace korvix
