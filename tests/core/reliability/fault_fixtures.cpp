/*
 * Puts a path into a state where writing fails, and undoes that when the object goes away. Each
 * constructor tries to set up its fault and records the outcome in ready_ and reason_ without
 * throwing, so a test has to ask Ready() before relying on it. The destructors use the stored
 * state to decide what to undo. Windows has just the read-only attribute for files; the other
 * branch uses permission bits, the immutable attribute or a mounted tmpfs.
 */
#include "fault_fixtures.h"

#ifdef _WIN32
#include <windows.h>

#include <utility>

#include "platform/native_path.h"

namespace korvix::fixtures {

// Windows: a file is made read-only by its attribute; a folder's attribute does not
// stop anything being created in it, and there is no small file system to mount.
TReadOnlyPath::TReadOnlyPath(std::string path) : path_(std::move(path)) {
  const std::wstring wide = NativePath(path_).wstring();
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // INVALID_FILE_ATTRIBUTES has each bit set, so without the first test a missing path would pass
  // for a folder.
  folder_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  if (folder_) {
    reason_ = "a folder cannot be made read-only on Windows";
    return;
  }
  ready_ = attributes != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
  if (!ready_) reason_ = "the file cannot be made read-only";
}

TReadOnlyPath::~TReadOnlyPath() {
  if (!ready_) return;
  const std::wstring wide = NativePath(path_).wstring();
  // The attributes are read afresh and one bit is cleared, which keeps changes made to the others
  // in the meantime.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
}

TSmallFileSystem::TSmallFileSystem(std::string path, long) : path_(std::move(path)) {
  reason_ = "no small file system can be mounted on Windows";
}

TSmallFileSystem::~TSmallFileSystem() = default;

}  // namespace korvix::fixtures

#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace korvix::fixtures {

namespace {

// Sets or clears the immutable attribute of a file or folder; false with errno on failure.
bool SetImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  // FS_IOC_SETFLAGS replaces the whole set, so the present flags are read first and one bit is
  // changed in them.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  // close may overwrite errno, which the caller turns into its reason text.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace

TReadOnlyPath::TReadOnlyPath(std::string path) : path_(std::move(path)) {
  struct stat st {};
  folder_ = ::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (::geteuid() != 0) {
    ready_ = ::chmod(path_.c_str(), folder_ ? 0555 : 0444) == 0;
    if (!ready_) reason_ = std::string("chmod failed: ") + std::strerror(errno);
    return;
  }
  immutable_ = SetImmutable(path_, true);
  ready_ = immutable_;
  if (!ready_) {
    reason_ = std::string("running as root, and the path cannot be made immutable: ") +
              std::strerror(errno);
  }
}

TReadOnlyPath::~TReadOnlyPath() {
  if (immutable_) SetImmutable(path_, false);
  if (::geteuid() != 0) ::chmod(path_.c_str(), folder_ ? 0755 : 0644);
}

TSmallFileSystem::TSmallFileSystem(std::string path, long bytes) : path_(std::move(path)) {
  // For 65536 bytes this gives "size=65536,mode=0755"; tmpfs rounds the size up to whole pages.
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  ready_ = ::mount("korvix-test", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!ready_) reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

TSmallFileSystem::~TSmallFileSystem() {
  // MNT_DETACH takes the mount out of the tree at once, even if a file in it is still open, where
  // a plain unmount would fail as busy.
  if (ready_) ::umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace korvix::fixtures
#endif
