#pragma once

#ifdef _WIN32
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace korvix {

// The atomic write on Windows: the content goes into a hidden temporary file in the
// target's folder, is flushed to the disk (FlushFileBuffers) and moved over the target
// (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). A failure at
// any step removes the temporary file, leaves the target as it was and throws
// EFileError naming the target and the system's reason. A read-only target is refused,
// as writing into it would be.
class TWindowsFileWriter {
 public:
  static void Write(const std::string& target, std::span<const uint8_t> data);
  static void WriteWith(const std::string& target,
                        const std::function<void(const std::string& tempPath)>& produce);
};

}  // namespace korvix
#endif
