#pragma once

#include <stdexcept>

namespace korvix::cli {

// A command line that korvix-cli cannot act on: an unknown command or option, a
// missing argument, a value of the wrong form or outside its range. Exit status 2.
class ECliUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace korvix::cli
