/*
 * Plays a fixed pad script through the client: released, Start held, released; 16 frames in all.
 */
#include "console/level_boot.h"

#include "console/console_client.h"

namespace korvix {

const TConsoleFrame& TLevelBoot::Run(TConsoleClient& client) {
  TJoypad start;
  start.Set(TJoypad::Start, true);
  client.Run(kIdleFrames, TJoypad());
  client.Run(kStartFrames, start);
  return client.Run(kSettleFrames, TJoypad());
}

}  // namespace korvix
