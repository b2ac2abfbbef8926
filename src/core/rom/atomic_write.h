#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvix {

// Every file the program writes goes through here: the content is written to a
// temporary file in the target's folder, flushed to disk, given the target's
// permissions and renamed over the target. A failure at any step removes the
// temporary file, leaves the old target untouched and throws EFileError naming
// the target and the reason. A program stopped in the middle (Ctrl+C, a termination
// request, a closed terminal) leaves no temporary file either: where the file system
// allows it the temporary file has no name until it is complete, and otherwise the
// signal removes it before it ends the program as it would have without it (a signal
// the program handles or ignores itself is left to the program).
void WriteFileAtomic(const std::string& path, std::span<const uint8_t> data);
void WriteFileAtomic(const std::string& path, const std::string& text);

// For writers that must produce the file themselves (the ZIP library writes its
// archive to a path): `produce` writes the complete content to the temporary
// path it is given; it is then synced and renamed like above. An exception from
// `produce` aborts the write the same way.
void WriteFileAtomicWith(const std::string& path,
                         const std::function<void(const std::string& tempPath)>& produce);

// Reads a whole file; EFileError naming the path when it cannot be opened or read,
// or when it holds more than maxBytes (a device or pipe that never ends included).
std::vector<uint8_t> ReadWholeFile(const std::string& path, std::uintmax_t maxBytes = UINTMAX_MAX);

}  // namespace korvix
