#pragma once

#include <memory>
#include <vector>

#include "model/free_space.h"

namespace korvix {

// The free-space ranges in the order of the data file; owns them.
class TFreeSpaceList {
 public:
  // Takes ownership and returns the range added.
  TFreeSpace* Add(std::unique_ptr<TFreeSpace> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  // index must be below Count.
  TFreeSpace* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
  // The range added last; the list must not be empty.
  TFreeSpace* Last() const { return items_.back().get(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TFreeSpace>> items_;
};

}  // namespace korvix
