#include "patch/bps_match_finder.h"

#include <divsufsort.h>

#include <algorithm>
#include <stdexcept>

namespace korvix {

TBPSMatchFinder::TBPSMatchFinder(std::span<const uint8_t> source, std::span<const uint8_t> target,
                                 const std::vector<bool>& indexed)
    : sourceSize_(source.size()), slotOf_(target.size(), -1) {
  // The text: the source, then the indexed target bytes in their order, so that a text
  // place before another always stands for earlier bytes.
  // Sized once, so that growing them never holds two copies at the largest sizes.
  const size_t indexedCount = size_t(std::count(indexed.begin(), indexed.end(), true));
  std::vector<uint8_t> text;
  text.reserve(source.size() + indexedCount);
  text.assign(source.begin(), source.end());
  targetOfSlot_.reserve(indexedCount);
  for (size_t p = 0; p < target.size(); ++p) {
    if (!indexed[p]) continue;
    slotOf_[p] = int32_t(targetOfSlot_.size());
    targetOfSlot_.push_back(int32_t(p));
    text.push_back(target[p]);
  }
  if (text.size() > size_t(INT32_MAX)) throw std::length_error("files too large to index");
  before_.assign(targetOfSlot_.size(), -1);
  after_.assign(targetOfSlot_.size(), -1);
  if (text.empty()) return;
  const int32_t n = int32_t(text.size());
  std::vector<int32_t> order(text.size());
  if (divsufsort(text.data(), order.data(), n) != 0) throw std::bad_alloc();
  text = {};

  // For each suffix, the nearest suffixes above and below it in sorted order that start
  // earlier in the text. A stack of text places, rising from bottom to top, holds the
  // suffixes still waiting for a later one below them that starts earlier.
  std::vector<int32_t> stack;
  stack.reserve(1024);
  const int32_t firstTarget = int32_t(sourceSize_);
  for (int32_t i = 0; i <= n; ++i) {
    const int32_t here = i < n ? order[i] : -1;
    while (!stack.empty() && stack.back() > here) {
      const int32_t done = stack.back();
      stack.pop_back();
      if (done >= firstTarget) {
        const size_t slot = size_t(done - firstTarget);
        before_[slot] = stack.empty() ? -1 : stack.back();
        after_[slot] = here;
      }
    }
    stack.push_back(here);
  }
}

TBPSMatchFinder::TCandidate TBPSMatchFinder::FromText(int32_t text) const {
  if (size_t(text) < sourceSize_) return {true, size_t(text)};
  return {false, size_t(targetOfSlot_[size_t(text) - sourceSize_])};
}

int TBPSMatchFinder::Candidates(size_t at, TCandidate out[2]) const {
  const int32_t slot = slotOf_[at];
  if (slot < 0) return 0;
  int count = 0;
  for (const int32_t text : {before_[size_t(slot)], after_[size_t(slot)]}) {
    if (text >= 0) out[count++] = FromText(text);
  }
  return count;
}

}  // namespace korvix
