#pragma once

#include "console/console_frame.h"

namespace korvix {

class TConsoleClient;

// Brings a freshly loaded game to its first level: the title screen waits for Start,
// so Start is pressed for the player once the title runs, and the frames until the
// level is drawn are run at once. Measured on the demo cartridge with Nestopia, the
// title reads the pad from frame 4 and the level is whole 3 frames after the press.
class TLevelBoot {
 public:
  static constexpr int kIdleFrames = 4;
  static constexpr int kStartFrames = 6;
  static constexpr int kSettleFrames = 6;
  static constexpr int kFrames = kIdleFrames + kStartFrames + kSettleFrames;

  // Runs the boot on a client whose game was just opened (or reset) and returns the
  // first frame of the level.
  static const TConsoleFrame& Run(TConsoleClient& client);
};

}  // namespace korvix
