/*
 * Starts a helper program with posix_spawn, giving it one end of a Unix socketpair, and later
 * reports how it ended or kills it. id_ is the state these steps share: positive from a successful
 * start until the child has been reaped, after which Ended and Kill return at once. In the helper,
 * SocketFromArguments finds the inherited descriptor on the command line.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/helper_process.h"

extern char** environ;

namespace korvix {
namespace {

// The socket's number in the helper, named on its command line.
constexpr int kHelperSocket = 3;

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = strsignal(sig);
    return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

}  // namespace

THelperProcess::~THelperProcess() {
  Kill();
}

std::string THelperProcess::Start(const std::string& program, TSocketHandle& parentSocket) {
  int fds[2];
  // Both ends are close-on-exec, so the helper inherits neither under its original number; the
  // dup2 below makes the one copy that survives.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    return std::string("no socket (") + std::strerror(errno) + ")";
  }
  // dup2 onto the same number would keep close-on-exec; move the child's end away first.
  if (fds[1] == kHelperSocket) {
    const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, kHelperSocket + 1);
    close(fds[1]);
    fds[1] = moved;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], kHelperSocket);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The mask and the default set take effect only with these flags; without them the helper would
  // inherit blocked signals and an ignored SIGPIPE.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string path = program;
  std::string socketArg = std::to_string(kHelperSocket);
  char* argv[] = {path.data(), const_cast<char*>("--socket"), socketArg.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must drop its copy of the helper's end, or its own end would not report end of file
  // once the helper is gone.
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    return std::strerror(error);
  }
  id_ = pid;
  parentSocket = fds[0];
  return {};
}

std::optional<std::string> THelperProcess::Ended(int waitMs) {
  if (id_ <= 0) return std::nullopt;
  int status = 0;
  pid_t reaped = waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
  // A helper whose socket just closed is often still ending; give it a moment to say how.
  constexpr int kStepUs = 5000;
  // A waitMs of 12 gives three sleeps (waited 0, 5000, 10000), about 15 ms; 0 skips the loop and
  // leaves the single check above.
  for (int waited = 0; reaped == 0 && waited < waitMs * 1000; waited += kStepUs) {
    usleep(kStepUs);
    reaped = waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
  }
  if (reaped != id_) return std::nullopt;
  id_ = -1;
  return HowItEnded(status);
}

void THelperProcess::Kill() {
  // kill takes 0 and negative ids as groups of processes, so an unset id_ must stop here.
  if (id_ <= 0) return;
  kill(static_cast<pid_t>(id_), SIGKILL);
  int status = 0;
  // Reaping keeps the dead child from staying a zombie; a wait interrupted by a signal is
  // repeated.
  while (waitpid(static_cast<pid_t>(id_), &status, 0) < 0 && errno == EINTR) {
  }
  id_ = -1;
}

TSocketHandle THelperProcess::SocketFromArguments(const std::vector<std::string>& arguments,
                                                  std::string& error) {
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--socket") {
      char* end = nullptr;
      const long fd = std::strtol(arguments[i + 1].c_str(), &end, 10);
      // F_GETFD changes nothing and fails on a descriptor that is not open, so a wrong number is
      // reported here.
      if (end && *end == '\0' && fd >= 0 && fcntl(static_cast<int>(fd), F_GETFD) != -1) return fd;
      error = "--socket " + arguments[i + 1] + " names no open socket";
      return kNoSocket;
    }
  }
  error = "no --socket given";
  return kNoSocket;
}

}  // namespace korvix
