#include <windows.h>

#include "platform/native_path.h"
#include "platform/shared_library.h"
#include "platform/utf16_text.h"
#include "platform/windows_error.h"

namespace korvix {
TSharedLibrary::TSharedLibrary(const std::string& fileName) {
  // The search flags below need an absolute path ("/x/y.dll" is one on the current
  // drive); a bare name is looked for where the system keeps its libraries.
  std::filesystem::path absolute = NativePath(fileName);
  std::error_code error;
  if (absolute.has_parent_path()) absolute = std::filesystem::absolute(absolute, error);
  if (error) absolute = NativePath(fileName);
  const std::wstring path = absolute.make_preferred().wstring();
  // The library's own folder is searched for the libraries it needs, the way a core
  // shipped with its runtime beside it expects; no error box of the system pops up.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
    // Systems without the search flags.
    module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  const DWORD code = GetLastError();
  SetErrorMode(oldMode);
  handle_ = module;
  if (!handle_) error_ = WindowsErrorText(code);
}

TSharedLibrary::~TSharedLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* TSharedLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace korvix
