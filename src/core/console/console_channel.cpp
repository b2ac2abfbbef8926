/*
 * Carries whole console messages over a stream socket. Send and Receive each turn their timeout
 * into one absolute deadline and hand it to WriteAll or ReadAll twice, for the 8-byte header and
 * then for the payload, so both parts share a single time budget. The loops try the socket first
 * and wait only when it answers Again. After a failed transfer the stream may stand in the middle
 * of a message, with nothing in it that marks where the next one starts.
 */
#include "console/console_channel.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/socket_io.h"

namespace korvix {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// -1 stands for no deadline. At clock 10000 a timeout of 300 gives 10300.
int64_t DeadlineAfter(int timeoutMs) {
  return timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
}

// Waits until the socket is ready for writing (or reading) or the deadline passes.
bool WaitFor(TSocketHandle socket, bool write, int64_t deadline) {
  // A deadline already past must become 0, because a negative wait means no limit: 10300 looked at
  // when the clock reads 10350 gives 0, not -50.
  const int left = deadline < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - NowMs()));
  return TSocketIo::WaitReady(socket, write, left);
}

}  // namespace

TConsoleChannel::TConsoleChannel(TSocketHandle socket) : socket_(socket) {
  TSocketIo::Prepare(socket_);
}

TConsoleChannel::~TConsoleChannel() {
  TSocketIo::Close(socket_);
}

TConsoleChannel::TStatus TConsoleChannel::WriteAll(const uint8_t* data, std::size_t size,
                                                   int64_t deadline) {
  using TResult = TSocketIo::TResult;
  while (size > 0) {
    std::size_t n = 0;
    switch (TSocketIo::Send(socket_, data, size, n)) {
      case TResult::Done:
        data += n;
        size -= n;
        break;
      case TResult::Again:
        if (!WaitFor(socket_, true, deadline)) return TStatus::TimedOut;
        break;
      case TResult::Closed:
        return TStatus::Closed;
      case TResult::Failed:
        return TStatus::Broken;
    }
  }
  return TStatus::Ok;
}

TConsoleChannel::TStatus TConsoleChannel::ReadAll(uint8_t* data, std::size_t size,
                                                  int64_t deadline) {
  using TResult = TSocketIo::TResult;
  while (size > 0) {
    std::size_t n = 0;
    switch (TSocketIo::Receive(socket_, data, size, n)) {
      case TResult::Done:
        data += n;
        size -= n;
        break;
      case TResult::Again:
        if (!WaitFor(socket_, false, deadline)) return TStatus::TimedOut;
        break;
      case TResult::Closed:
        return TStatus::Closed;
      case TResult::Failed:
        return TStatus::Broken;
    }
  }
  return TStatus::Ok;
}

TConsoleChannel::TStatus TConsoleChannel::Send(const TConsoleMessage& message, int timeoutMs) {
  const int64_t deadline = DeadlineAfter(timeoutMs);
  // Both words travel in the machine's own byte order, so the two ends must share it.
  const uint32_t header[2] = {static_cast<uint32_t>(message.Command()),
                              static_cast<uint32_t>(message.Payload().size())};
  if (message.Payload().size() > kMaxPayload) return TStatus::Broken;
  TStatus status = WriteAll(reinterpret_cast<const uint8_t*>(header), sizeof header, deadline);
  if (status != TStatus::Ok) return status;
  return WriteAll(message.Payload().data(), message.Payload().size(), deadline);
}

TConsoleChannel::TStatus TConsoleChannel::Receive(TConsoleMessage& message, int timeoutMs) {
  const int64_t deadline = DeadlineAfter(timeoutMs);
  uint32_t header[2];
  TStatus status = ReadAll(reinterpret_cast<uint8_t*>(header), sizeof header, deadline);
  if (status != TStatus::Ok) return status;
  // The length comes from the peer, so it is bounded before memory is allocated for it.
  if (header[1] > kMaxPayload) return TStatus::Broken;
  std::vector<uint8_t> payload(header[1]);
  status = ReadAll(payload.data(), payload.size(), deadline);
  if (status != TStatus::Ok) return status;
  // Assigned only once the payload is complete; on failure the caller's message stays as it was.
  message = TConsoleMessage(static_cast<TConsoleCommand>(header[0]), std::move(payload));
  return TStatus::Ok;
}

}  // namespace korvix
