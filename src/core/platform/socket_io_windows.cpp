#include <winsock2.h>

#include <algorithm>
#include <climits>

#include "platform/socket_io.h"

namespace korvix {

void TSocketIo::Prepare(TSocketHandle Socket) {
  u_long nonBlocking = 1;
  ioctlsocket(static_cast<SOCKET>(Socket), FIONBIO, &nonBlocking);
}

TSocketIo::TResult TSocketIo::Send(TSocketHandle Socket, const uint8_t* Data, std::size_t Size,
                                   std::size_t& Count) {
  const int chunk = static_cast<int>(std::min<std::size_t>(Size, INT_MAX));
  const int n = send(static_cast<SOCKET>(Socket), reinterpret_cast<const char*>(Data), chunk, 0);
  if (n != SOCKET_ERROR) {
    Count = static_cast<std::size_t>(n);
    return TResult::Done;
  }
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK || error == WSAEINTR) return TResult::Again;
  if (error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN) {
    return TResult::Closed;
  }
  return TResult::Failed;
}

TSocketIo::TResult TSocketIo::Receive(TSocketHandle Socket, uint8_t* Data, std::size_t Size,
                                      std::size_t& Count) {
  const int chunk = static_cast<int>(std::min<std::size_t>(Size, INT_MAX));
  const int n = recv(static_cast<SOCKET>(Socket), reinterpret_cast<char*>(Data), chunk, 0);
  if (n > 0) {
    Count = static_cast<std::size_t>(n);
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

bool TSocketIo::WaitReady(TSocketHandle Socket, bool Write, int TimeoutMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(Socket), &set);
  fd_set errors = set;
  timeval limit{TimeoutMs / 1000, (TimeoutMs % 1000) * 1000};
  const int n = select(0, Write ? nullptr : &set, Write ? &set : nullptr, &errors,
                       TimeoutMs < 0 ? nullptr : &limit);
  return n != 0;
}

void TSocketIo::Close(TSocketHandle Socket) {
  if (Socket != kNoSocket) closesocket(static_cast<SOCKET>(Socket));
}

}  // namespace korvix
