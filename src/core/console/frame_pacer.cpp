/*
 * Compares the frames owed by the clock with those already counted in frames_. FramesDue moves
 * that count forward, while MillisecondsToNext only reads it and so is best asked afterwards.
 */
#include "console/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace korvix {

TFramePacer::TFramePacer(double FramesPerSecond, int MaxCatchUp)
    : fps_(FramesPerSecond), maxCatchUp_(std::max(1, MaxCatchUp)) {}

void TFramePacer::Start(int64_t NowNs) {
  start_ = NowNs;
  frames_ = 0;
  dropped_ = 0;
}

int64_t TFramePacer::DueAt(int64_t NowNs) const {
  // Whole frames since the start; computed from the reading each time, never summed.
  return static_cast<int64_t>(std::floor(static_cast<double>(NowNs - start_) * fps_ / 1e9));
}

int TFramePacer::FramesDue(int64_t NowNs) {
  const int64_t due = DueAt(NowNs);
  const int64_t behind = due - frames_;
  if (behind <= 0) return 0;
  // With a limit of 4, being 10 behind runs 1 and drops 9.
  if (behind > maxCatchUp_) {
    dropped_ += behind - 1;
    frames_ = due;
    return 1;
  }
  frames_ = due;
  return static_cast<int>(behind);
}

int TFramePacer::MillisecondsToNext(int64_t NowNs) const {
  const double nextNs = static_cast<double>(frames_ + 1) * 1e9 / fps_;
  const double waitMs = (nextNs - static_cast<double>(NowNs - start_)) / 1e6;
  // Rounded up so the wait does not end early: 16.67 becomes 17.
  return std::max(0, static_cast<int>(std::ceil(waitMs)));
}

}  // namespace korvix
