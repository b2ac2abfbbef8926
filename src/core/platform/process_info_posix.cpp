#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/process_info.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

// The program a process runs; a program replaced on disk since it started (an upgrade)
// reads with " (deleted)" after its path.
std::string ProgramOf(const std::string& link, std::error_code& error) {
  std::string path = fs::read_symlink(link, error).string();
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

}  // namespace

uint32_t TProcessInfo::CurrentId() {
  return static_cast<uint32_t>(::getpid());
}

std::string TProcessInfo::ExecutablePath() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

bool TProcessInfo::RunsThisProgram(uint32_t id) {
  if (id == 0) return false;
  if (::kill(static_cast<pid_t>(id), 0) != 0 && errno != EPERM) return false;
  std::error_code error;
  const std::string own = ProgramOf("/proc/self/exe", error);
  if (error) return true;  // no /proc: alive is all that can be known
  const std::string other = ProgramOf("/proc/" + std::to_string(id) + "/exe", error);
  return !error && other == own;
}

}  // namespace korvix
