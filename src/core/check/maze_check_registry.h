#pragma once

#include <memory>
#include <string>
#include <vector>

#include "check/custom_maze_check.h"

namespace korvix {

// The checks added at run time, for the whole process: TMazeChecker runs every one
// of them after its own. Safe to use from several threads.
class TMazeCheckRegistry {
 public:
  // Adds check, in place of one of the same name.
  static void Add(std::shared_ptr<const TCustomMazeCheck> check);
  // True when a check of that name was there.
  static bool Remove(const std::string& name);
  static void Clear();
  // The checks in the order they were added.
  static std::vector<std::shared_ptr<const TCustomMazeCheck>> Checks();
};

}  // namespace korvix
