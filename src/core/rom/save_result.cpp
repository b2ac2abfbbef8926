/*
 * Builds the two failing outcomes of a save and words them for the user. Each factory starts from
 * a default result, which means success, and fills only its own kind's fields.
 */
#include "rom/save_result.h"

#include <utility>

namespace korvix {

TSaveResult TSaveResult::WriteFailed(std::string reason) {
  TSaveResult result;
  result.kind_ = TSaveFailure::WriteFailed;
  result.reason_ = std::move(reason);
  return result;
}

TSaveResult TSaveResult::NoRoom(int level, int packedSize, int missing) {
  TSaveResult result;
  result.kind_ = TSaveFailure::NoRoom;
  result.level_ = level;
  result.packedSize_ = packedSize;
  result.missing_ = missing;
  return result;
}

std::string TSaveResult::Cause() const {
  switch (kind_) {
    case TSaveFailure::None:
      return {};
    case TSaveFailure::WriteFailed:
      return reason_;
    case TSaveFailure::NoRoom:
      // Levels count from 0 inside but from 1 for the user: level_ 0 reads "Level 1".
      return "Level " + std::to_string(level_ + 1) + " (" + std::to_string(packedSize_) +
             " bytes packed) finds no room; the free space lacks " + std::to_string(missing_) +
             " bytes.";
  }
  return {};
}

}  // namespace korvix
