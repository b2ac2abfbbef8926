#pragma once

#include <cstdint>

#include "console/console_message.h"
#include "platform/socket_io.h"

namespace korvix {

// One end of the stream socket between the editor and the play-test helper. A message
// goes as its command (4 bytes), its payload's length (4 bytes) and the payload. Sending
// never raises SIGPIPE; both directions give up at a deadline, so a peer that stopped
// reading or answering cannot hold the caller.
class TConsoleChannel {
 public:
  enum class TStatus {
    Ok,
    Closed,    // the other end is gone
    TimedOut,  // nothing (or not all of it) within the time
    Broken,    // a read or write error, or a message too long to be one of ours
  };

  // Takes over the socket: it is closed with the channel.
  explicit TConsoleChannel(TSocketHandle socket);
  ~TConsoleChannel();
  TConsoleChannel(const TConsoleChannel&) = delete;
  TConsoleChannel& operator=(const TConsoleChannel&) = delete;

  // timeoutMs < 0 waits for ever.
  TStatus Send(const TConsoleMessage& message, int timeoutMs);
  TStatus Receive(TConsoleMessage& message, int timeoutMs);

  // The largest payload either side accepts.
  static constexpr uint32_t kMaxPayload = 64u << 20;

 private:
  TStatus WriteAll(const uint8_t* data, std::size_t size, int64_t deadline);
  TStatus ReadAll(uint8_t* data, std::size_t size, int64_t deadline);

  TSocketHandle socket_;
};

}  // namespace korvix
