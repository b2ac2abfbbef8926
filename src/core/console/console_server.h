#pragma once

#include <memory>

#include "console/console_channel.h"

namespace korvix {

class TLibretroHost;

// The play-test helper's side of the protocol: answers the editor's requests on one
// socket with a libretro host, one request at a time, until the editor says Quit or
// closes its end. A failure of the core is answered with an Error message and the
// helper goes on; only the core itself crashing ends the process.
class TConsoleServer {
 public:
  explicit TConsoleServer(TSocketHandle socket);
  ~TConsoleServer();

  // Returns the helper's exit status: 0 after Quit or when the editor went away.
  int Serve();

 private:
  TConsoleMessage Answer(TConsoleMessage& request);
  TConsoleMessage Open(TConsoleMessage& request);
  TConsoleMessage Run(TConsoleMessage& request);
  TLibretroHost& Host();

  TConsoleChannel channel_;
  std::unique_ptr<TLibretroHost> host_;
};

}  // namespace korvix
