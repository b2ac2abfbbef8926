/*
 * Frames console messages over a stream socket, with one deadline for each whole message. Send and
 * Receive turn their timeout into a point on the monotonic clock and hand it through WriteAll and
 * ReadAll to WaitFor, so header and payload share it. The header's two 32-bit numbers travel in
 * the machine's own byte order, which suits two processes on one host. After a status other than
 * Ok part of a message may have gone through, and nothing here finds the start of the next one.
 */
#include "console/console_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace korvix {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// With 1000 ms allowed and 300 spent on the header, the payload has 700 left. -1 stands for no
// deadline.
int64_t DeadlineAfter(int TimeoutMs) {
  return TimeoutMs < 0 ? -1 : NowMs() + TimeoutMs;
}

// Waits until the socket is ready for Events or the deadline passes.
bool WaitFor(int socket, short events, int64_t deadline) {
  for (;;) {
    // Worked out again on each pass, so an interrupted poll does not start the full time afresh.
    // An overdue deadline gives 0, as a negative number would make poll wait for ever.
    const int left = deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - NowMs()));
    pollfd p{socket, events, 0};
    const int n = poll(&p, 1, left);
    if (n > 0) return true;
    if (n == 0) return false;
    if (errno != EINTR) return true;  // the read or write that follows reports it
  }
}

}  // namespace

TConsoleChannel::TConsoleChannel(int Socket) : socket_(Socket) {}

TConsoleChannel::~TConsoleChannel() {
  if (socket_ >= 0) close(socket_);
}

TConsoleChannel::TStatus TConsoleChannel::WriteAll(const uint8_t* Data, std::size_t Size,
                                                   int64_t Deadline) {
  while (Size > 0) {
    // MSG_DONTWAIT keeps send from blocking whatever the socket's own mode, so the waiting is left
    // to WaitFor, under the deadline.
    const ssize_t n = send(socket_, Data, Size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      Data += n;
      Size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(socket_, POLLOUT, Deadline)) return TStatus::TimedOut;
      continue;
    }
    if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return TStatus::Closed;
    return TStatus::Broken;
  }
  return TStatus::Ok;
}

TConsoleChannel::TStatus TConsoleChannel::ReadAll(uint8_t* Data, std::size_t Size,
                                                  int64_t Deadline) {
  // An empty payload skips the loop; inside it, a recv of 0 means the other end closed the stream.
  while (Size > 0) {
    const ssize_t n = recv(socket_, Data, Size, MSG_DONTWAIT);
    if (n > 0) {
      Data += n;
      Size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return TStatus::Closed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(socket_, POLLIN, Deadline)) return TStatus::TimedOut;
      continue;
    }
    if (errno == ECONNRESET) return TStatus::Closed;
    return TStatus::Broken;
  }
  return TStatus::Ok;
}

TConsoleChannel::TStatus TConsoleChannel::Send(const TConsoleMessage& Message, int TimeoutMs) {
  const int64_t deadline = DeadlineAfter(TimeoutMs);
  const uint32_t header[2] = {static_cast<uint32_t>(Message.Command()),
                              static_cast<uint32_t>(Message.Payload().size())};
  if (Message.Payload().size() > kMaxPayload) return TStatus::Broken;
  TStatus status = WriteAll(reinterpret_cast<const uint8_t*>(header), sizeof header, deadline);
  if (status != TStatus::Ok) return status;
  return WriteAll(Message.Payload().data(), Message.Payload().size(), deadline);
}

TConsoleChannel::TStatus TConsoleChannel::Receive(TConsoleMessage& Message, int TimeoutMs) {
  const int64_t deadline = DeadlineAfter(TimeoutMs);
  uint32_t header[2];
  TStatus status = ReadAll(reinterpret_cast<uint8_t*>(header), sizeof header, deadline);
  if (status != TStatus::Ok) return status;
  // The length comes from the other process, so it is checked before it sizes an allocation.
  if (header[1] > kMaxPayload) return TStatus::Broken;
  std::vector<uint8_t> payload(header[1]);
  status = ReadAll(payload.data(), payload.size(), deadline);
  if (status != TStatus::Ok) return status;
  Message = TConsoleMessage(static_cast<TConsoleCommand>(header[0]), std::move(payload));
  return TStatus::Ok;
}

}  // namespace korvix
