#pragma once

#include <cstddef>
#include <cstdint>

namespace korvix {

// A stream socket of the system: a descriptor on POSIX, a Winsock SOCKET on Windows.
using TSocketHandle = std::intptr_t;
constexpr TSocketHandle kNoSocket = -1;

// The few socket operations the play-test channel needs, never blocking and never
// raising SIGPIPE.
class TSocketIo {
 public:
  enum class TResult {
    Done,    // some bytes went (Count says how many)
    Again,   // nothing can go now; wait and try again
    Closed,  // the other end is gone
    Failed,  // any other error
  };

  // Prepares a socket for the calls below (Windows: non-blocking mode).
  static void Prepare(TSocketHandle socket);
  static TResult Send(TSocketHandle socket, const uint8_t* data, std::size_t size,
                      std::size_t& count);
  static TResult Receive(TSocketHandle socket, uint8_t* data, std::size_t size, std::size_t& count);
  // Waits until the socket can be read (or written), or timeoutMs passed (< 0: for
  // ever). True when it is ready, or when the wait itself failed (the next call says
  // why).
  static bool WaitReady(TSocketHandle socket, bool write, int timeoutMs);
  static void Close(TSocketHandle socket);
};

}  // namespace korvix
