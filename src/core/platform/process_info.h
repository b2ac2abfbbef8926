#pragma once

#include <cstdint>
#include <string>

namespace korvix {

// Facts about processes that every system answers in its own way (POSIX: getpid and
// /proc; Windows: the process and module functions).
class TProcessInfo {
 public:
  static uint32_t CurrentId();
  // The full path of the running program (UTF-8); "" where the system cannot say.
  static std::string ExecutablePath();
  // Whether process id is alive and runs the same program file as this process. Where
  // the system does not say what another process runs, alive is all that is checked. A
  // process of another user, whose program cannot be read, does not count.
  static bool RunsThisProgram(uint32_t id);
};

}  // namespace korvix
