// korvix-console: the play-test helper. It runs the emulator core for the editor in a
// process of its own, so that a core that crashes or hangs on a broken game never takes
// the editor and its unsaved edits with it. The editor starts it with one end of a
// socket pair as the descriptor named by --socket.
#include <signal.h>
#include <sys/prctl.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "console/console_server.h"

int main(int argc, char** argv) {
  int socket = -1;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--socket") == 0) socket = std::atoi(argv[i + 1]);
  }
  if (socket < 0) {
    std::cerr << "usage: korvix-console --socket FD\n"
                 "The editor and korvix-cli start this helper themselves.\n";
    return 2;
  }
  // The helper never outlives the program that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGPIPE, SIG_IGN);
  return korvix::TConsoleServer(socket).Serve();
}
