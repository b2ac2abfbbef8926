// The play window's pace: frames follow the elapsed time, whatever the ticks do.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "console/console_defaults.h"
#include "console/frame_pacer.h"

namespace korvix {
namespace {

constexpr int64_t kSecond = 1000000000;

int64_t Expected(int64_t ns) {
  return static_cast<int64_t>(std::floor(static_cast<double>(ns) * kNESFramesPerSecond / 1e9));
}

TEST(FramePacer, TenMinutesOfUnevenTicksEndOnTheClocksFrameCount) {
  // Ticks every 1 to 20 ms at random, as a busy event loop gives them; never more
  // than four frames late, so nothing is dropped.
  std::mt19937 random(60);
  std::uniform_int_distribution<int64_t> step(1000000, 20000000);
  TFramePacer pacer(kNESFramesPerSecond);
  const int64_t origin = 123456789;
  pacer.Start(origin);
  int64_t now = origin, run = 0;
  while (now - origin < 600 * kSecond) {
    now += step(random);
    run += pacer.FramesDue(now);
    ASSERT_EQ(run, Expected(now - origin));
  }
  EXPECT_EQ(pacer.Dropped(), 0);
  // 60.0988 frames a second: ten minutes are 36059 frames, not 36000.
  EXPECT_EQ(run, Expected(now - origin));
  EXPECT_GE(run, 36059);
}

TEST(FramePacer, TicksOnASixtyHertzScreenStillRunAtTheConsolesRate) {
  TFramePacer pacer(kNESFramesPerSecond);
  pacer.Start(0);
  int64_t run = 0;
  int doubles = 0;
  for (int tick = 1; tick <= 60 * 60; ++tick) {
    const int due = pacer.FramesDue(tick * kSecond / 60);
    EXPECT_LE(due, 2);
    doubles += due == 2;
    run += due;
  }
  EXPECT_EQ(run, Expected(60 * kSecond));  // 3605 frames in a minute
  EXPECT_EQ(doubles, 5);
}

TEST(FramePacer, AStallRunsOneFrameAndKeepsThePaceAfterwards) {
  TFramePacer pacer(kNESFramesPerSecond);
  pacer.Start(0);
  EXPECT_EQ(pacer.FramesDue(kSecond / 60 + 1), 1);
  // Two seconds without a tick (a window being dragged): one frame, the rest let go.
  EXPECT_EQ(pacer.FramesDue(2 * kSecond + kSecond / 60 + 1), 1);
  EXPECT_EQ(pacer.Frames(), Expected(2 * kSecond + kSecond / 60 + 1));
  EXPECT_EQ(pacer.Dropped(), pacer.Frames() - 2);
  // Then one frame a tick again.
  const int64_t next = 2 * kSecond + 2 * kSecond / 60 + 2000000;
  EXPECT_EQ(pacer.FramesDue(next), 1);
}

TEST(FramePacer, TheWaitLeadsToTheNextFrame) {
  TFramePacer pacer(kNESFramesPerSecond);
  pacer.Start(0);
  EXPECT_EQ(pacer.FramesDue(0), 0);
  const int wait = pacer.MillisecondsToNext(0);
  EXPECT_EQ(wait, 17);  // 16.64 ms, rounded up so the frame is due when the timer fires
  EXPECT_EQ(pacer.FramesDue(int64_t{wait} * 1000000), 1);
  EXPECT_EQ(pacer.MillisecondsToNext(40 * 1000000), 0);  // already late: at once
}

}  // namespace
}  // namespace korvix
