#pragma once

#include <string>

namespace korvix {

// A shared library loaded at run time (POSIX: dlopen with RTLD_NOW | RTLD_LOCAL;
// Windows: LoadLibraryExW with the library's own folder searched for what it needs).
class TSharedLibrary {
 public:
  // Loads fileName (UTF-8); on failure Loaded() is false and Error() says why.
  explicit TSharedLibrary(const std::string& fileName);
  ~TSharedLibrary();
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The address of Symbol; nullptr when the library has none.
  void* Symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace korvix
