/*
 * Replaces a file by filling a hidden neighbour and moving it over the target. TTempFile owns that
 * neighbour: the constructor creates it, Commit flushes, closes, unhides and moves it, and the
 * destructor deletes it unless Commit finished. Write fills it through the object's own handle;
 * WriteWith gives up that handle first, lets the producer write by path, and Commit opens the file
 * again.
 */
#include <windows.h>

#include <random>

#include "platform/native_path.h"
#include "platform/utf16_text.h"
#include "platform/windows_error.h"
#include "platform/windows_file_writer.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& target, const std::string& what) {
  throw EFileError("Cannot write \"" + target + "\": " + what);
}

// Belongs straight after the failing call, since another system call may replace the last error.
[[noreturn]] void FailWithLastError(const std::string& target) {
  Fail(target, WindowsErrorText(GetLastError()));
}

std::wstring Wide(const fs::path& path) {
  return fs::path(path).make_preferred().wstring();
}

void RefuseReadOnlyTarget(const std::string& target) {
  const DWORD attributes = GetFileAttributesW(Wide(NativePath(target)).c_str());
  // A target that does not exist yet has no attributes and passes.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    Fail(target, "Permission denied (the file is read-only)");
  }
}

// A hidden name beside the target, so that the move stays on one volume.
fs::path TempName(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread needs no lock; the process id goes into the upper half of the seed.
  thread_local std::mt19937_64 random{std::random_device{}() ^
                                      (uint64_t(GetCurrentProcessId()) << 32)};
  std::string suffix(12, ' ');
  // sizeof counts the ending zero, so less 1 leaves the 36 letters and digits.
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  const fs::path path = NativePath(target);
  fs::path folder = path.parent_path();
  // A bare file name has no parent path; its temporary file goes into the current folder.
  if (folder.empty()) folder = ".";
  return folder / NativePath("." + Utf8Path(path.filename()) + ".tmp" + suffix);
}

class TTempFile {
 public:
  explicit TTempFile(const std::string& target) : target_(target) {
    RefuseReadOnlyTarget(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = TempName(target);
      // CREATE_NEW refuses an existing file, so a clash of names shows as an error and another
      // name is tried; any other error ends the loop at once.
      handle_ = CreateFileW(Wide(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) return;
      if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    // Throwing from the constructor runs no destructor, so a file of somebody else that holds the
    // name is not deleted.
    FailWithLastError(target);
  }
  ~TTempFile() {
    // The handle was opened without sharing, so the file cannot be deleted until it is closed.
    Close();
    if (!committed_) DeleteFileW(Wide(path_).c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  std::string Path() const { return Utf8Path(path_); }

  void Write(std::span<const uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
      // WriteFile counts in a DWORD, so the data goes in pieces of at most 1 GiB; done advances by
      // what was really written.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
      DWORD written = 0;
      if (!WriteFile(handle_, data.data() + done, chunk, &written, nullptr)) {
        FailWithLastError(target_);
      }
      done += written;
    }
  }

  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    // Makes a second Close harmless and tells Commit to open the file again.
    handle_ = INVALID_HANDLE_VALUE;
  }

  void Commit() {
    if (handle_ == INVALID_HANDLE_VALUE) {
      // A producer wrote the file through its own handle.
      handle_ = CreateFileW(Wide(path_).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ == INVALID_HANDLE_VALUE) FailWithLastError(target_);
    }
    // The content must reach the disk before the move, or a crash could leave the target's name on
    // incomplete data.
    if (!FlushFileBuffers(handle_)) FailWithLastError(target_);
    Close();
    // The file keeps its hidden mark only while it is a temporary one.
    SetFileAttributesW(Wide(path_).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(Wide(path_).c_str(), Wide(NativePath(target_)).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      FailWithLastError(target_);
    }
    // Set last, so that a throw from a step above still has the destructor delete the file.
    committed_ = true;
  }

 private:
  std::string target_;
  fs::path path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool committed_ = false;
};

}  // namespace

void TWindowsFileWriter::Write(const std::string& target, std::span<const uint8_t> data) {
  TTempFile temp(target);
  temp.Write(data);
  temp.Commit();
}

void TWindowsFileWriter::WriteWith(
    const std::string& target, const std::function<void(const std::string& tempPath)>& produce) {
  TTempFile temp(target);
  // The producer could not open the path while the unshared handle is held; the empty file stays
  // and keeps the name taken.
  temp.Close();
  // If this throws, the destructor of temp removes the file and the target has not been touched.
  produce(temp.Path());
  temp.Commit();
}

}  // namespace korvix
