/*
 * Turns clock readings into a number of frames to run. FramesDue compares the frames owed since
 * Start with frames_ and moves frames_ up to them; MillisecondsToNext works from the same count.
 */
#include "console/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace korvix {

TFramePacer::TFramePacer(double framesPerSecond, int maxCatchUp)
    : fps_(framesPerSecond), maxCatchUp_(std::max(1, maxCatchUp)) {}

void TFramePacer::Start(int64_t nowNs) {
  start_ = nowNs;
  frames_ = 0;
  dropped_ = 0;
}

int64_t TFramePacer::DueAt(int64_t nowNs) const {
  // Whole frames since the start; computed from the reading each time, never summed.
  return static_cast<int64_t>(std::floor(static_cast<double>(nowNs - start_) * fps_ / 1e9));
}

int TFramePacer::FramesDue(int64_t nowNs) {
  const int64_t due = DueAt(nowNs);
  const int64_t behind = due - frames_;
  if (behind <= 0) return 0;
  // With a limit of 4, 3 frames counted and 10 due, 7 are behind: 6 are dropped, 1 runs and
  // frames_ becomes 10.
  if (behind > maxCatchUp_) {
    dropped_ += behind - 1;
    frames_ = due;
    return 1;
  }
  frames_ = due;
  return static_cast<int>(behind);
}

int TFramePacer::MillisecondsToNext(int64_t nowNs) const {
  const double nextNs = static_cast<double>(frames_ + 1) * 1e9 / fps_;
  const double waitMs = (nextNs - static_cast<double>(nowNs - start_)) / 1e6;
  // Rounded up so that the wait does not end before the frame: 16.67 ms gives 17.
  return std::max(0, static_cast<int>(std::ceil(waitMs)));
}

}  // namespace korvix
