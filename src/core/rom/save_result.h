#pragma once

#include <string>

namespace korvix {

// Why a save did not write the file.
enum class TSaveFailure {
  None,         // the file was written
  NoRoom,       // a maze found no room in the free space; nothing was written
  WriteFailed,  // everything was packed but the file could not be written
};

// The outcome of saving a ROM: the kind of failure and its cause. A write failure
// keeps the operating system's reason (the text of the file error, which names the
// file); a failure for room keeps the level that found none, its packed size and
// how many bytes the free space lacks.
class [[nodiscard]] TSaveResult {
 public:
  static TSaveResult Saved() { return TSaveResult(); }
  static TSaveResult WriteFailed(std::string reason);
  // level counts from 0; missing is at least 1.
  static TSaveResult NoRoom(int level, int packedSize, int missing);

  bool Ok() const { return kind_ == TSaveFailure::None; }
  explicit operator bool() const { return Ok(); }
  TSaveFailure Kind() const { return kind_; }

  // WriteFailed: the file error's text; empty otherwise.
  const std::string& Reason() const { return reason_; }
  // NoRoom: the level (from 0) that found no room, its packed size in bytes and the
  // bytes missing; -1, 0 and 0 otherwise.
  int Level() const { return level_; }
  int PackedSize() const { return packedSize_; }
  int Missing() const { return missing_; }

  // One line for the user that says why: the file error's text, or which level
  // found no room and how many bytes are missing. Empty when the save succeeded.
  std::string Cause() const;

 private:
  TSaveFailure kind_ = TSaveFailure::None;
  std::string reason_;
  int level_ = -1;
  int packedSize_ = 0;
  int missing_ = 0;
};

}  // namespace korvix
