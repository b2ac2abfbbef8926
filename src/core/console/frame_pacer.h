#pragma once

#include <cstdint>

namespace korvix {

// Keeps a game at its frame rate from the elapsed time alone: every tick asks how many
// frames are due, so late or early ticks never add up to drift. Frame n is due at
// n / FramesPerSecond seconds after Start. A tick more than MaxCatchUp frames late
// runs one frame and lets the others go (a stalled window then does not race through
// the backlog), still counting from the same start.
class TFramePacer {
 public:
  explicit TFramePacer(double framesPerSecond, int maxCatchUp = 4);

  // The clock reading (nanoseconds) at which frame 0 is shown.
  void Start(int64_t nowNs);
  // Frames to run at this reading (0 when none is due yet).
  int FramesDue(int64_t nowNs);
  // Whole milliseconds from this reading until the next frame is due, never below 0.
  int MillisecondsToNext(int64_t nowNs) const;
  // Frames run or let go since Start.
  int64_t Frames() const { return frames_; }
  // Frames let go because a tick came too late.
  int64_t Dropped() const { return dropped_; }

 private:
  int64_t DueAt(int64_t nowNs) const;

  double fps_;
  int maxCatchUp_;
  int64_t start_ = 0;
  int64_t frames_ = 0;
  int64_t dropped_ = 0;
};

}  // namespace korvix
