#pragma once

#include <memory>
#include <vector>

#include "model/level.h"

namespace korvix {

// The mazes of a game in order of Index; owns them.
class TLevelList {
 public:
  // Takes ownership and returns the level added.
  TLevel* Add(std::unique_ptr<TLevel> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  // index must be below Count.
  TLevel* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
  // The level added last; the list must not be empty.
  TLevel* Last() const { return items_.back().get(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TLevel>> items_;
};

}  // namespace korvix
