#pragma once

#include <string>

namespace korvix {

// A new folder of this user's own in the system's temporary folder, named Prefix and
// a unique ending (POSIX: mkdtemp under $TMPDIR or /tmp, mode 0700; Windows: under
// GetTempPathW). EFileError naming the folder when it cannot be made.
class TPrivateFolder {
 public:
  static std::string Make(const std::string& prefix);
};

}  // namespace korvix
