// Winsock 2 before windows.h, which would bring the old Winsock otherwise.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <chrono>
#include <random>

#include "platform/helper_process.h"
#include "platform/utf16_text.h"
#include "platform/windows_command_line.h"
#include "platform/windows_error.h"

namespace korvix {
namespace {

// How long a started helper has to connect back.
constexpr int kConnectTimeoutMs = 20000;
constexpr std::size_t kKeyLength = 32;

// Winsock is started on the first call and the result kept for later ones; Start and
// SocketFromArguments both need it before their first socket call.
bool StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

std::string SocketError(const char* what) {
  return std::string(what) + " (" +
         WindowsErrorText(static_cast<unsigned long>(WSAGetLastError())) + ")";
}

std::string MakeKey() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string key(kKeyLength, ' ');
  for (char& c : key) c = kLetters[device() % (sizeof kLetters - 1)];
  return key;
}

// Fills data with exactly size bytes, or returns false on a timeout, an error or a closed
// connection. The deadline covers the whole read, so bytes trickling in do not extend it.
bool ReadExactly(SOCKET socket, char* data, int size, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (size > 0) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    // timeval splits the remainder: 1500 ms left becomes 1 second and 500000 microseconds.
    timeval limit{static_cast<long>(left / 1000), static_cast<long>((left % 1000) * 1000)};
    if (select(0, &set, nullptr, nullptr, &limit) <= 0) return false;
    const int n = recv(socket, data, size, 0);
    if (n <= 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

// The job handle is closed here and not in Kill, because Start reuses the job for a later helper.
THelperProcess::~THelperProcess() {
  Kill();
  if (job_) CloseHandle(static_cast<HANDLE>(job_));
}

// Listens on a loopback port, starts the helper with that port and a fresh key, and accepts only a
// connection that sends the key back. On success process_ and id_ describe the helper and
// parentSocket is the caller's; when the helper does not connect, it is killed and the reason
// returned.
std::string THelperProcess::Start(const std::string& program, TSocketHandle& parentSocket) {
  if (!StartWinsock()) return "Winsock cannot be started";
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return SocketError("no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one, for the
  // command line.
  address.sin_port = 0;
  int length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The text is made before closesocket, which could change the last error.
    const std::string why = SocketError("no socket to listen on");
    closesocket(listener);
    return why;
  }
  const std::string key = MakeKey();
  const std::string port = std::to_string(ntohs(address.sin_port));
  std::wstring commandLine =
      WideFromUtf8(TWindowsCommandLine::Join({program, "--connect", port, key}));
  const std::wstring wideProgram = WideFromUtf8(program);

  if (!job_) {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      // Closing the last handle to the job ends the processes in it, which also happens when this
      // process dies and the system closes its handles.
      limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
      SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
      job_ = job;
    }
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Suspended, so that the helper can be put in the job before it runs any code. CreateProcessW
  // may write into the command line, hence the mutable buffer.
  if (!CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
    const std::string why = WindowsErrorText(GetLastError());
    closesocket(listener);
    return why;
  }
  if (job_) AssignProcessToJobObject(static_cast<HANDLE>(job_), info.hProcess);
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;

  // Wait for the helper to connect, giving up when it ends first.
  SOCKET accepted = INVALID_SOCKET;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  while (accepted == INVALID_SOCKET && std::chrono::steady_clock::now() < deadline) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener, &set);
    // Steps of 50 ms let the loop notice that the helper has ended, instead of waiting out the
    // full 20 seconds.
    timeval step{0, 50000};
    if (select(0, &set, nullptr, nullptr, &step) > 0) {
      SOCKET candidate = accept(listener, nullptr, nullptr);
      if (candidate == INVALID_SOCKET) continue;
      std::string proof(kKeyLength, ' ');
      // A connection that sends a wrong key, or fewer than 32 bytes within 5 seconds, is dropped,
      // and the loop goes on listening until the deadline.
      if (ReadExactly(candidate, proof.data(), static_cast<int>(proof.size()), 5000) &&
          proof == key) {
        accepted = candidate;
      } else {
        closesocket(candidate);  // not our helper
      }
    } else if (WaitForSingleObject(static_cast<HANDLE>(process_), 0) != WAIT_TIMEOUT) {
      break;
    }
  }
  closesocket(listener);
  if (accepted == INVALID_SOCKET) {
    // When the helper is gone, Ended collects its exit code and clears process_, so Kill does
    // nothing; one still running yields nothing here and is killed.
    std::optional<std::string> how = Ended(0);
    Kill();
    return how ? "it ended before it connected: " + *how : "it did not connect";
  }
  BOOL noDelay = TRUE;
  setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
             sizeof noDelay);
  parentSocket = static_cast<TSocketHandle>(accepted);
  return {};
}

std::optional<std::string> THelperProcess::Ended(int waitMs) {
  if (!process_) return std::nullopt;
  HANDLE process = static_cast<HANDLE>(process_);
  // A negative waitMs counts as 0; cast to DWORD it would be a huge wait, and -1 would mean
  // INFINITE.
  if (WaitForSingleObject(process, static_cast<DWORD>(waitMs < 0 ? 0 : waitMs)) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  process_ = nullptr;
  id_ = -1;
  // An exception that ended the process shows as its code (0xC0000005 and the like).
  if (code >= 0xC0000000u) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return std::string("ended by exception ") + text;
  }
  return "exit status " + std::to_string(code);
}

void THelperProcess::Kill() {
  if (!process_) return;
  HANDLE process = static_cast<HANDLE>(process_);
  TerminateProcess(process, 1);
  // TerminateProcess returns before the process has ended; the wait holds Kill until it has.
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  process_ = nullptr;
  id_ = -1;
}

TSocketHandle THelperProcess::SocketFromArguments(const std::vector<std::string>& arguments,
                                                  std::string& error) {
  for (std::size_t i = 1; i + 2 < arguments.size(); ++i) {
    if (arguments[i] != "--connect") continue;
    if (!StartWinsock()) {
      error = "Winsock cannot be started";
      return kNoSocket;
    }
    const std::string& key = arguments[i + 2];
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      error = SocketError("no socket");
      return kNoSocket;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(std::atoi(arguments[i + 1].c_str())));
    // The key must be the first bytes on the connection, since Start compares exactly those before
    // it hands its socket on.
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        send(s, key.data(), static_cast<int>(key.size()), 0) != static_cast<int>(key.size())) {
      error = SocketError("cannot connect to the editor");
      closesocket(s);
      return kNoSocket;
    }
    BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    return static_cast<TSocketHandle>(s);
  }
  error = "no --connect given";
  return kNoSocket;
}

}  // namespace korvix
