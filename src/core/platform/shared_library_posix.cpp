#include <dlfcn.h>

#include "platform/shared_library.h"

namespace korvix {

TSharedLibrary::TSharedLibrary(const std::string& fileName) {
  // RTLD_LOCAL keeps the library's symbols to itself; RTLD_NOW finds a missing one here
  // rather than in the middle of a frame.
  handle_ = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : "unknown reason";
  }
}

TSharedLibrary::~TSharedLibrary() {
  if (handle_) dlclose(handle_);
}

void* TSharedLibrary::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace korvix
