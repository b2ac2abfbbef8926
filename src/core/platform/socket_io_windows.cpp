/*
 * Does the socket work through Winsock, where non-blocking behaviour is a mode of the socket:
 * Prepare has to come before Send and Receive, or these can block. Errors come from
 * WSAGetLastError rather than errno and are folded into the results of TSocketIo, with count
 * written only for Done.
 */
#include <winsock2.h>

#include <algorithm>
#include <climits>

#include "platform/socket_io.h"

namespace korvix {

void TSocketIo::Prepare(TSocketHandle socket) {
  u_long nonBlocking = 1;
  ioctlsocket(static_cast<SOCKET>(socket), FIONBIO, &nonBlocking);
}

TSocketIo::TResult TSocketIo::Send(TSocketHandle socket, const uint8_t* data, std::size_t size,
                                   std::size_t& count) {
  // Winsock takes the length as an int, so a 3 GiB buffer is offered as 2147483647 bytes and count
  // tells the caller where to go on.
  const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  const int n = send(static_cast<SOCKET>(socket), reinterpret_cast<const char*>(data), chunk, 0);
  if (n != SOCKET_ERROR) {
    count = static_cast<std::size_t>(n);
    return TResult::Done;
  }
  const int error = WSAGetLastError();
  // An interrupted call is not repeated here; it goes back as Again and the caller tries once
  // more.
  if (error == WSAEWOULDBLOCK || error == WSAEINTR) return TResult::Again;
  if (error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN) {
    return TResult::Closed;
  }
  return TResult::Failed;
}

TSocketIo::TResult TSocketIo::Receive(TSocketHandle socket, uint8_t* data, std::size_t size,
                                      std::size_t& count) {
  const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  const int n = recv(static_cast<SOCKET>(socket), reinterpret_cast<char*>(data), chunk, 0);
  if (n > 0) {
    count = static_cast<std::size_t>(n);
    return TResult::Done;
  }
  if (n == 0) return TResult::Closed;
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK || error == WSAEINTR) return TResult::Again;
  if (error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN) {
    return TResult::Closed;
  }
  return TResult::Failed;
}

bool TSocketIo::WaitReady(TSocketHandle socket, bool write, int timeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(socket), &set);
  // Winsock reports a failed connection attempt in the exception set, not the write set, so this
  // one must end the wait as well.
  fd_set errors = set;
  // 2500 ms becomes 2 s and 500000 microseconds.
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const int n = select(0, write ? nullptr : &set, write ? &set : nullptr, &errors,
                       timeoutMs < 0 ? nullptr : &limit);
  // SOCKET_ERROR is -1 and so counts as ready; only 0, the timeout, gives false.
  return n != 0;
}

void TSocketIo::Close(TSocketHandle socket) {
  if (socket != kNoSocket) closesocket(static_cast<SOCKET>(socket));
}

}  // namespace korvix
