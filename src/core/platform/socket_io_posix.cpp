/*
 * Maps send, recv and poll onto the results of TSocketIo. Both transfers pass MSG_DONTWAIT, so the
 * descriptor needs no mode of its own and Prepare is empty. A caller that gets Again waits in
 * WaitReady and repeats the call; count is set only with Done.
 */
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/socket_io.h"

namespace korvix {

void TSocketIo::Prepare(TSocketHandle) {}

TSocketIo::TResult TSocketIo::Send(TSocketHandle socket, const uint8_t* data, std::size_t size,
                                   std::size_t& count) {
  for (;;) {
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a signal that could end
    // the program.
    const ssize_t n = send(static_cast<int>(socket), data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      count = static_cast<std::size_t>(n);
      return TResult::Done;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return TResult::Again;
    if (errno == EPIPE || errno == ECONNRESET) return TResult::Closed;
    return TResult::Failed;
  }
}

TSocketIo::TResult TSocketIo::Receive(TSocketHandle socket, uint8_t* data, std::size_t size,
                                      std::size_t& count) {
  for (;;) {
    const ssize_t n = recv(static_cast<int>(socket), data, size, MSG_DONTWAIT);
    if (n > 0) {
      count = static_cast<std::size_t>(n);
      return TResult::Done;
    }
    // Zero bytes mean the peer has finished sending, so size must not be 0 or the result would
    // look the same.
    if (n == 0) return TResult::Closed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return TResult::Again;
    if (errno == ECONNRESET) return TResult::Closed;
    return TResult::Failed;
  }
}

bool TSocketIo::WaitReady(TSocketHandle socket, bool write, int timeoutMs) {
  using TClock = std::chrono::steady_clock;
  // Fixed once, so that a signal does not restart the wait: interrupted after 30 of 100 ms, the
  // next poll gets about 70.
  const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      left = static_cast<int>(std::max<int64_t>(
          0,
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count()));
    }
    pollfd p{static_cast<int>(socket), static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const int n = poll(&p, 1, left);
    // poll reports POLLHUP and POLLERR unasked, so a broken connection ends the wait too.
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // the read or write that follows reports it
  }
}

void TSocketIo::Close(TSocketHandle socket) {
  if (socket >= 0) close(static_cast<int>(socket));
}

}  // namespace korvix
