#pragma once

#include <stdexcept>
#include <string>

namespace korvix {

// Base of the errors the core raises for files and formats. The text is what the
// user reads in a message box, so it always names the file (or key) and the problem.
class EKorvixError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened, read, created or written.
class EFileError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// A text that does not convert to a number ("'%s' is not a valid integer value").
class EConvertError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// An offset, count or pointer that lies outside the ROM image or outside a format's limits.
class ERangeError : public EKorvixError {
 public:
  using EKorvixError::EKorvixError;
};

// A level number the game does not have; the text names the file and the levels it has.
// korvix-cli takes it for a usage error, as it takes any value outside its range.
class ELevelRangeError : public ERangeError {
 public:
  using ERangeError::ERangeError;
};

}  // namespace korvix
