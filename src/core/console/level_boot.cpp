/*
 * Steps the client through idle, Start-held and released frames; only the last Run's result is
 * returned.
 */
#include "console/level_boot.h"

#include "console/console_client.h"

namespace korvix {

const TConsoleFrame& TLevelBoot::Run(TConsoleClient& Client) {
  TJoypad start;
  start.Set(TJoypad::Start, true);
  Client.Run(kIdleFrames, TJoypad());
  Client.Run(kStartFrames, start);
  return Client.Run(kSettleFrames, TJoypad());
}

}  // namespace korvix
