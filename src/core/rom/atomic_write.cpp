#include "rom/atomic_write.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/native_path.h"
#include "platform/windows_file_writer.h"
#include "rom/errors.h"

namespace korvix {
namespace {

std::string Reason() {
  return std::strerror(errno);
}

#ifndef _WIN32
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw EFileError("Cannot write \"" + path + "\": " + what);
}

std::filesystem::path FolderOf(const std::string& target) {
  std::filesystem::path dir = std::filesystem::path(target).parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

// A hidden name in the target's own folder, so that the rename stays on one file system,
// and one no other writer picks: twelve random letters and digits.
std::string TempName(const std::string& target) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}() ^ (uint64_t(::getpid()) << 32)};
  std::string suffix(12, ' ');
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  const std::filesystem::path name(target);
  return (FolderOf(target) / ("." + name.filename().string() + ".tmp" + suffix)).string();
}

// ---- POSIX ----------------------------------------------------------------------------
//
// A temporary file must not outlive the write, even when the program is stopped in the
// middle of it. The content is written into a file without a name (O_TMPFILE) where the
// file system allows it; it gets its hidden name only when it is complete and synced, and
// is renamed over the target at once. Where a file must have a name while it is written
// (no O_TMPFILE, or a producer that writes to a path), the name is entered in a table that
// a handler of SIGINT, SIGTERM, SIGHUP and SIGQUIT empties before the program ends the way
// it would have ended without it. The handler is only installed for a signal nobody else
// handles or ignores.
namespace posix {

constexpr size_t kMaxTempPath = 4096;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The names of temporary files being written, readable from a signal handler: a slot is
// free (0), being filled (1) or holds a name (2).
struct TTempNameSlot {
  std::atomic<int> State{0};
  char Path[kMaxTempPath];
};
std::array<TTempNameSlot, 32> tempNames;

extern "C" void RemoveTempFilesAndStop(int sig) {
  for (TTempNameSlot& slot : tempNames) {
    if (slot.State.load(std::memory_order_acquire) == 2) ::unlink(slot.Path);
  }
  // The handler was installed with SA_RESETHAND, so the signal now does what it did
  // before: it ends the program as soon as it is unblocked.
  ::raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void InstallCleanupHandler() {
  for (const int sig : kCleanupSignals) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    struct sigaction cleanup {};
    cleanup.sa_handler = RemoveTempFilesAndStop;
    sigemptyset(&cleanup.sa_mask);
    cleanup.sa_flags = SA_RESETHAND;
    ::sigaction(sig, &cleanup, nullptr);
  }
}

// One name in the table for as long as it lives; a name too long for a slot, or a full
// table, is only removed by the writer itself.
class TRegisteredName {
 public:
  explicit TRegisteredName(const std::string& path) {
    if (path.size() >= kMaxTempPath) return;
    InstallCleanupHandler();
    for (TTempNameSlot& slot : tempNames) {
      int expected = 0;
      if (!slot.State.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) continue;
      std::memcpy(slot.Path, path.c_str(), path.size() + 1);
      slot.State.store(2, std::memory_order_release);
      slot_ = &slot;
      return;
    }
  }
  ~TRegisteredName() {
    if (slot_) slot_->State.store(0, std::memory_order_release);
  }
  TRegisteredName(const TRegisteredName&) = delete;
  TRegisteredName& operator=(const TRegisteredName&) = delete;

 private:
  TTempNameSlot* slot_ = nullptr;
};

void SyncFolder(const std::string& target) {
  const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// New files get the usual permissions (0666 less the umask); existing ones keep theirs.
void CopyPermissions(const std::string& target, int fd) {
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
}

// Replacing a file by renaming needs only the folder's permission, so a file the user
// made read-only would be replaced without a word; refuse it as writing in place would.
void RefuseReadOnlyTarget(const std::string& target) {
  if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) Fail(target, Reason());
}

void WriteAll(int fd, std::span<const uint8_t> data, const std::string& target) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(target, Reason());
    }
    done += static_cast<size_t>(n);
  }
}

void SyncAndClose(int fd, const std::string& target) {
  if (::fsync(fd) != 0) {
    const std::string reason = Reason();
    ::close(fd);
    Fail(target, reason);
  }
  if (::close(fd) != 0) Fail(target, Reason());
}

void RenameOver(const std::string& temp, const std::string& target) {
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const std::string reason = Reason();
    ::unlink(temp.c_str());
    Fail(target, reason);
  }
  SyncFolder(target);
}

// The content written into a file without a name, which then gets a hidden name and is
// renamed over the target. False, with nothing left behind, when the file system or the
// system cannot do it (no O_TMPFILE, no /proc to link from): the caller then writes a
// named temporary file instead. Errors of the write itself throw.
bool WriteUnnamed(const std::string& target, std::span<const uint8_t> data) {
  const int fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  try {
    CopyPermissions(target, fd);
    WriteAll(fd, data, target);
    if (::fsync(fd) != 0) Fail(target, Reason());
  } catch (...) {
    ::close(fd);
    throw;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TempName(target);
    const TRegisteredName registered(temp);
    // Through /proc for everyone; AT_EMPTY_PATH where /proc is missing and the
    // process may use it.
    bool linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!linked && errno != EEXIST) {
      linked = ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0;
    }
    if (!linked) {
      if (errno == EEXIST) continue;
      ::close(fd);
      return false;
    }
    ::close(fd);
    RenameOver(temp, target);
    return true;
  }
  ::close(fd);
  return false;
}

// A temporary file with a name from the start, entered in the signal handler's table for
// as long as it exists.
class TNamedTempFile {
 public:
  explicit TNamedTempFile(const std::string& target) : target_(target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = TempName(target);
      registered_ = std::make_unique<TRegisteredName>(path_);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) break;
      registered_.reset();
      if (errno != EEXIST) Fail(target, Reason());
    }
    if (fd_ < 0) Fail(target, Reason());
    CopyPermissions(target, fd_);
  }
  ~TNamedTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TNamedTempFile(const TNamedTempFile&) = delete;
  TNamedTempFile& operator=(const TNamedTempFile&) = delete;

  const std::string& Path() const { return path_; }

  void Write(std::span<const uint8_t> data) { WriteAll(fd_, data, target_); }

  // A producer writes through its own handle; ours only keeps the name reserved.
  void CloseHandle() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(target_, Reason());
  }

  void Commit() {
    if (fd_ < 0) {
      fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) Fail(target_, Reason());
    }
    const int fd = fd_;
    fd_ = -1;
    SyncAndClose(fd, target_);
    committed_ = true;  // RenameOver removes the file itself when the rename fails
    RenameOver(path_, target_);
  }

 private:
  std::string target_;
  std::string path_;
  std::unique_ptr<TRegisteredName> registered_;
  int fd_ = -1;
  bool committed_ = false;
};

void WriteFile(const std::string& target, std::span<const uint8_t> data) {
  RefuseReadOnlyTarget(target);
  if (WriteUnnamed(target, data)) return;
  TNamedTempFile temp(target);
  temp.Write(data);
  temp.Commit();
}

void WriteFileWith(const std::string& target,
                   const std::function<void(const std::string& tempPath)>& produce) {
  RefuseReadOnlyTarget(target);
  TNamedTempFile temp(target);
  temp.CloseHandle();
  produce(temp.Path());
  temp.Commit();
}

}  // namespace posix
// ---------------------------------------------------------------------------------------
#endif

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> data) {
#ifdef _WIN32
  TWindowsFileWriter::Write(path, data);
#else
  posix::WriteFile(path, data);
#endif
}

void WriteFileAtomic(const std::string& path, const std::string& text) {
  WriteFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void WriteFileAtomicWith(const std::string& path,
                         const std::function<void(const std::string& tempPath)>& produce) {
#ifdef _WIN32
  TWindowsFileWriter::WriteWith(path, produce);
#else
  posix::WriteFileWith(path, produce);
#endif
}

std::vector<uint8_t> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) throw EFileError("Cannot open file \"" + path + "\": " + Reason());
  const auto tooLarge = [&] {
    return EFileError("File \"" + path + "\" is larger than " + std::to_string(maxBytes) +
                      " bytes");
  };
  // One read of the size the file has (a ROM can be megabytes; reading it a
  // character at a time costs more than all the rest of opening it), then blocks for
  // whatever a file of unknown size or one that grew meanwhile still holds.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(NativePath(path), sizeError);
  if (!sizeError && size > maxBytes) throw tooLarge();
  std::vector<uint8_t> bytes(sizeError ? 0 : static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  char block[1 << 16];
  while (in) {
    in.read(block, sizeof block);
    bytes.insert(bytes.end(), block, block + in.gcount());
    if (bytes.size() > maxBytes) throw tooLarge();
  }
  if (in.bad()) throw EFileError("Cannot read file \"" + path + "\"");
  return bytes;
}

}  // namespace korvix
