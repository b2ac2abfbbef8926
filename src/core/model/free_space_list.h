#pragma once

#include <memory>
#include <vector>

#include "model/free_space.h"

namespace korvix {

// The free-space ranges in the order of the data file; owns them.
class TFreeSpaceList {
 public:
  // Takes ownership and returns the range added.
  TFreeSpace* Add(std::unique_ptr<TFreeSpace> Item) {
    items_.push_back(std::move(Item));
    return items_.back().get();
  }
  // Index must be below Count.
  TFreeSpace* Items(int Index) const { return items_.at(static_cast<size_t>(Index)).get(); }
  // The range added last; the list must not be empty.
  TFreeSpace* Last() const { return items_.back().get(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TFreeSpace>> items_;
};

}  // namespace korvix
