#pragma once

#include <memory>
#include <vector>

#include "model/level.h"

namespace korvix {

// The mazes of a game in order of Index; owns them.
class TLevelList {
 public:
  // Takes ownership and returns the level added.
  TLevel* Add(std::unique_ptr<TLevel> Item) {
    items_.push_back(std::move(Item));
    return items_.back().get();
  }
  // Index must be below Count.
  TLevel* Items(int Index) const { return items_.at(static_cast<size_t>(Index)).get(); }
  // The level added last; the list must not be empty.
  TLevel* Last() const { return items_.back().get(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::unique_ptr<TLevel>> items_;
};

}  // namespace korvix
