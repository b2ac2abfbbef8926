#include <windows.h>

#include <vector>

#include "platform/process_info.h"
#include "platform/utf16_text.h"

namespace korvix {
namespace {

// The full path of the program a process runs; "" when it cannot be asked.
std::wstring ProgramOf(HANDLE process) {
  std::vector<wchar_t> buffer(32768);
  DWORD size = static_cast<DWORD>(buffer.size());
  if (!QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) return {};
  return std::wstring(buffer.data(), size);
}

}  // namespace

uint32_t TProcessInfo::CurrentId() {
  return static_cast<uint32_t>(GetCurrentProcessId());
}

std::string TProcessInfo::ExecutablePath() {
  std::vector<wchar_t> buffer(32768);
  const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (size == 0 || size >= buffer.size()) return {};
  return Utf8FromWide(std::wstring(buffer.data(), size));
}

bool TProcessInfo::RunsThisProgram(uint32_t id) {
  if (id == 0) return false;
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
  if (process == nullptr) {
    // Access denied: a process of another user, which keeps none of this user's files.
    return false;
  }
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  const std::wstring other = alive ? ProgramOf(process) : std::wstring();
  CloseHandle(process);
  if (!alive) return false;
  const std::wstring own = ProgramOf(GetCurrentProcess());
  // File names on Windows are compared without regard to case.
  return !other.empty() &&
         CompareStringOrdinal(own.c_str(), -1, other.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace korvix
