#include "platform/native_path.h"

namespace korvix {

std::filesystem::path NativePath(const std::string& Utf8) {
  // A char8_t string is UTF-8 by definition, whatever the system's narrow code page is.
  return std::filesystem::path(std::u8string(Utf8.begin(), Utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& Path) {
  const std::u8string text = Path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace korvix
