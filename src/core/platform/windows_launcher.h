#pragma once

#ifdef _WIN32
#include <string>

namespace korvix {

// Starting another program on Windows: directly with CreateProcessW and a command line
// (never through the shell or cmd.exe), detached, shown normally.
class TWindowsLauncher {
 public:
  // The 8.3 short form of an existing path (GetShortPathNameW); the path itself where
  // the volume keeps no short names.
  static std::string ShortPath(const std::string& path);
  // Starts program with commandLine (its first word is the program). "" when it runs,
  // else the system's reason.
  static std::string Start(const std::string& program, const std::string& commandLine);
};

}  // namespace korvix
#endif
