#include "rom/atomic_write.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// A temporary name in the target's own folder, so that the rename stays on one file system.
std::string MakeTempTemplate(const std::string& path) {
  const std::filesystem::path target(path);
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  return (dir / ("." + target.filename().string() + ".tmpXXXXXX")).string();
}

void SyncFile(const std::string& path, const std::string& target) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) Fail(target, Reason());
  const bool ok = ::fsync(fd) == 0;
  const std::string reason = ok ? "" : Reason();
  ::close(fd);
  if (!ok) Fail(target, reason);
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

void SyncFolder(const std::string& target) {
  std::filesystem::path dir = std::filesystem::path(target).parent_path();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Replacing a file by renaming needs only the folder's permission, so a file the user
// made read-only would be replaced without a word; refuse it as writing in place would.
void RefuseReadOnlyTarget(const std::string& target) {
  if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) Fail(target, Reason());
}

class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    RefuseReadOnlyTarget(target);
    std::string tmpl = MakeTempTemplate(target);
    fd_ = ::mkstemp(tmpl.data());
    if (fd_ < 0) Fail(target, Reason());
    path_ = tmpl;
    CopyPermissions(target, fd_);
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return path_; }

  void Write(std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(target_, Reason());
      }
      done += static_cast<size_t>(n);
    }
  }

  // The producer writes through its own handle; ours only keeps the name reserved.
  void CloseHandle() {
    if (fd_ >= 0 && ::close(fd_) != 0) {
      fd_ = -1;
      Fail(target_, Reason());
    }
    fd_ = -1;
  }

  void Commit() {
    if (fd_ >= 0) {
      if (::fsync(fd_) != 0) Fail(target_, Reason());
      CloseHandle();
    } else {
      SyncFile(path_, target_);
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, Reason());
    committed_ = true;
    SyncFolder(target_);
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

#endif

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const uint8_t> data) {
#ifdef _WIN32
  TWindowsFileWriter::Write(path, data);
#else
  TempFile temp(path);
  temp.Write(data);
  temp.Commit();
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
  TempFile temp(path);
  temp.CloseHandle();
  produce(temp.Path());
  temp.Commit();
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
