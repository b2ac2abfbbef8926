#pragma once

#include <string>

namespace korvix::fixtures {

// A file that cannot be written, or a folder in which nothing can be created, renamed
// or removed. An ordinary user gets the write permission taken away; root, for whom
// permissions are not enforced, gets the immutable attribute where the file system
// has one. Ready() is false, with Reason() saying why, when neither is possible here.
class TReadOnlyPath {
 public:
  explicit TReadOnlyPath(std::string path);
  ~TReadOnlyPath();
  TReadOnlyPath(const TReadOnlyPath&) = delete;
  TReadOnlyPath& operator=(const TReadOnlyPath&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  bool folder_ = false;
  bool ready_ = false;
  bool immutable_ = false;
  std::string reason_;
};

// A small tmpfs mounted on `path` (which must be an empty folder), so that a test
// can fill a file system up. Needs the right to mount; Ready() is false, with
// Reason(), where that is missing.
class TSmallFileSystem {
 public:
  TSmallFileSystem(std::string path, long bytes);
  ~TSmallFileSystem();
  TSmallFileSystem(const TSmallFileSystem&) = delete;
  TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_;
  bool ready_ = false;
  std::string reason_;
};

}  // namespace korvix::fixtures
