#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/environment.h"

namespace korvix {

std::string TEnvironment::Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string TEnvironment::HomeFolder() {
  std::string home = Variable("HOME");
  if (home.empty()) {
    // No HOME (a service, a cleared environment): the account's own home folder.
    if (const passwd* account = getpwuid(getuid()); account != nullptr && account->pw_dir) {
      home = account->pw_dir;
    }
  }
  return home;
}

}  // namespace korvix
