// korvix-console: the play-test helper. It runs the emulator core for the editor in a
// process of its own, so that a core that crashes or hangs on a broken game never takes
// the editor and its unsaved edits with it. The editor starts it with a private socket:
// on POSIX one end of a socket pair as the descriptor named by --socket, on Windows a
// loopback connection it makes itself (--connect PORT KEY).
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/prctl.h>
#endif

#include <iostream>
#include <string>

#include "console/console_server.h"
#include "platform/helper_process.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  std::string error;
  const korvix::TSocketHandle socket = korvix::THelperProcess::SocketFromArguments(
      korvix::TProgramArguments::Utf8(argc, argv), error);
  if (socket == korvix::kNoSocket) {
    std::cerr << "korvix-console: " << error
              << "\nusage: korvix-console --socket FD\n"
                 "The editor and korvix-cli start this helper themselves.\n";
    return 2;
  }
#ifdef _WIN32
  // A core that crashes ends the helper without the system's error box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#else
  // The helper never outlives the program that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGPIPE, SIG_IGN);
#endif
  return korvix::TConsoleServer(socket).Serve();
}
