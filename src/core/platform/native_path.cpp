#include "platform/native_path.h"

#include "platform/utf16_text.h"

namespace korvix {

// POSIX paths are bytes and stay as they are. On Windows the conversion is this
// program's own, which never throws: a name that is not UTF-8 (a line of a damaged
// list) becomes a name with replacement characters, which names no file.
std::filesystem::path NativePath(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(WideFromUtf8(utf8));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string Utf8Path(const std::filesystem::path& path) {
#ifdef _WIN32
  return Utf8FromWide(path.wstring());
#else
  return path.string();
#endif
}

}  // namespace korvix
