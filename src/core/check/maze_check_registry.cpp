/*
 * Keeps one list of shared checks for the process, with one mutex guarding each access to it.
 * Readers get a copy of the list, so they can run checks without holding the lock. Entries taken
 * out are moved to a local that outlives the locked block.
 */
#include "check/maze_check_registry.h"

#include <algorithm>
#include <mutex>

namespace korvix {
namespace {

// A static inside a function is built on first use, so the lock is ready even for a call made
// during static initialisation.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::shared_ptr<const TCustomMazeCheck>>& List() {
  static std::vector<std::shared_ptr<const TCustomMazeCheck>> list;
  return list;
}

}  // namespace

void TMazeCheckRegistry::Add(std::shared_ptr<const TCustomMazeCheck> check) {
  if (!check) return;
  const std::string name = check->Name();
  std::shared_ptr<const TCustomMazeCheck> replaced;
  {
    const std::lock_guard<std::mutex> guard(Lock());
    auto& list = List();
    // Name() of the stored checks runs under the lock, which is not recursive, so it must not call
    // the registry.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const auto& entry) { return entry->Name() == name; });
    // A replacement takes over the old check's place in the order.
    if (same != list.end()) {
      replaced = std::move(*same);
      *same = std::move(check);
    } else {
      list.push_back(std::move(check));
    }
  }
  // The replaced check goes outside the lock: its end may run code of its own.
}

bool TMazeCheckRegistry::Remove(const std::string& name) {
  std::shared_ptr<const TCustomMazeCheck> removed;
  {
    const std::lock_guard<std::mutex> guard(Lock());
    auto& list = List();
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const auto& check) { return check->Name() == name; });
    if (same == list.end()) return false;
    removed = std::move(*same);
    list.erase(same);
  }
  return true;
}

void TMazeCheckRegistry::Clear() {
  std::vector<std::shared_ptr<const TCustomMazeCheck>> removed;
  {
    const std::lock_guard<std::mutex> guard(Lock());
    removed.swap(List());
  }
}

std::vector<std::shared_ptr<const TCustomMazeCheck>> TMazeCheckRegistry::Checks() {
  const std::lock_guard<std::mutex> guard(Lock());
  return List();
}

}  // namespace korvix
