/*
 * Replaces the running process with a runner program found beside the executable, so a successful
 * start never comes back to the caller. Each path that does return has written a line to err and
 * gives the failure exit code.
 */
#include "cli/script_launcher.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cli/command_info.h"
#include "session/program_folders.h"

namespace korvix::cli {

std::string TScriptLauncher::RunnerPath() {
  return (std::filesystem::path(TProgramFolders::ExecutableFolder()) / "korvix-script").string();
}

int TScriptLauncher::Run(const std::vector<std::string>& args, std::ostream& err) {
#ifdef _WIN32
  (void)args;
  err << kCliName << ": scripts are not run on Windows: this build has no Python.\n";
  return kExitFailure;
#else
  const std::string runner = RunnerPath();
  if (access(runner.c_str(), X_OK) != 0) {
    err << kCliName << ": \"" << runner
        << "\" is missing: korvix-cli script runs its scripts with it.\n";
    return kExitFailure;
  }
  // execv wants mutable pointers ended by a null one. They point into name and words, so neither
  // may change before the call.
  std::vector<char*> argv;
  std::string name = "korvix-script";
  argv.push_back(name.data());
  std::vector<std::string> words = args;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Text still in these buffers would be lost when execv replaces the process.
  std::cout.flush();
  err.flush();
  execv(runner.c_str(), argv.data());
  err << kCliName << ": cannot start \"" << runner << "\": " << std::strerror(errno) << "\n";
  return kExitFailure;
#endif
}

}  // namespace korvix::cli
