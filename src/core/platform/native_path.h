#pragma once

#include <filesystem>
#include <string>

namespace korvix {

// The program keeps every path as UTF-8 text in a std::string. These convert between
// that text and the system's own form of a path: the same bytes on POSIX, UTF-16 on
// Windows, so that a folder like "C:\Users\Zoë\My ROMs" opens whatever the system's
// code page. Every file the core opens or lists goes through NativePath.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

}  // namespace korvix
