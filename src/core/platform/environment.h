#pragma once

#include <string>

namespace korvix {

// The process's environment as UTF-8 text (POSIX: getenv; Windows: the UTF-16
// environment block, so that a user name like Zoë survives).
class TEnvironment {
 public:
  // The variable's value; "" when it is unset.
  static std::string Variable(const char* name);
  // The user's home folder: HOME, else the account's own (POSIX); USERPROFILE (Windows).
  static std::string HomeFolder();
};

}  // namespace korvix
