#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/socket_io.h"

namespace korvix {

// A helper program run as a child process with a private stream socket to it, started
// directly (never through a shell).
//
// POSIX: posix_spawn with one end of a socketpair as descriptor 3, named on the
// helper's command line as "--socket 3".
// Windows: CreateProcessW with "--connect PORT KEY"; the helper connects to a listening
// socket on the loopback interface that only lives for the start and proves itself
// with the one-time key. The child is put in a job that ends it when this process
// ends, as PR_SET_PDEATHSIG does on Linux.
class THelperProcess {
 public:
  THelperProcess() = default;
  // Ends the helper when it still runs.
  ~THelperProcess();
  THelperProcess(const THelperProcess&) = delete;
  THelperProcess& operator=(const THelperProcess&) = delete;

  // Starts program. Returns "" and the parent's end of the socket (which the caller
  // then owns), or the reason it could not be started.
  std::string Start(const std::string& program, TSocketHandle& parentSocket);
  bool Started() const { return id_ > 0; }
  int64_t Id() const { return id_; }
  // How the helper ended ("exit status 3", "killed by signal 9 (Killed)"), once it has;
  // nothing while it runs. Waits up to waitMs for it to end. A helper found ended is
  // forgotten: Started() turns false.
  std::optional<std::string> Ended(int waitMs = 0);
  // Ends the helper at once and waits for it.
  void Kill();

  // The helper's side: the socket its command line names, connected and proven for
  // the "--connect" form; kNoSocket and error set when the arguments name none or the
  // connection fails.
  static TSocketHandle SocketFromArguments(const std::vector<std::string>& arguments,
                                           std::string& error);

 private:
  int64_t id_ = -1;
  void* process_ = nullptr;  // Windows: the process handle
  void* job_ = nullptr;      // Windows: the job that ends it with us
};

}  // namespace korvix
