#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvix {

// Finds, for a place in the target, earlier bytes that begin the same way: anywhere in
// the source, or in the target before that place. It sorts the suffixes of the source and
// of the target's indexed places together (a suffix array, by libdivsufsort); the
// suffixes next above and below a place's own that start earlier are the two whose common
// beginning with it is the longest among all earlier ones in that order.
//
// Places the caller leaves out of the index (where the target already equals the source
// at the same place, which a SourceRead covers) keep the index small; they have no
// candidates of their own and are no candidates for others.
class TBPSMatchFinder {
 public:
  struct TCandidate {
    bool InSource = false;
    size_t From = 0;  // a place in the source, or in the target before the place asked about
  };

  // `indexed` has one entry per target byte. The spans must outlive the finder.
  TBPSMatchFinder(std::span<const uint8_t> source, std::span<const uint8_t> target,
                  const std::vector<bool>& indexed);

  // Writes up to two candidates for target place `at` into `out` and returns how many;
  // none for a place left out of the index.
  int Candidates(size_t at, TCandidate out[2]) const;

 private:
  TCandidate FromText(int32_t text) const;

  size_t sourceSize_;
  std::vector<int32_t> slotOf_;        // per target place: its place among the indexed, or -1
  std::vector<int32_t> targetOfSlot_;  // per indexed place: the target place
  std::vector<int32_t> before_;        // per indexed place: the text places found, or -1
  std::vector<int32_t> after_;
};

}  // namespace korvix
