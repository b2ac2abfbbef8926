/*
 * Makes a uniquely named folder with mkdtemp under the temporary folder.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/private_folder.h"
#include "rom/errors.h"

namespace korvix {

std::string TPrivateFolder::Make(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) {
    throw EFileError(pattern + ": the folder cannot be created (" + std::strerror(errno) + ").");
  }
  return pattern;
}

}  // namespace korvix
