#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvix {

// The name and version the preferences show for the patch writer.
inline constexpr const char* kPatchWriterName = "Korvix IPS Writer";
inline constexpr uint32_t kPatchWriterVersion = 100;  // version times 100: 1.00

// The window that asked for a patch, as the user interface knows it. The core never
// looks inside; it only hands it back to the failure reporter so that a message box can
// sit on the right window.
using TWindowHandle = void*;

// Told why a patch could not be made: the file concerned and the reason, in words for
// the user.
using TPatchFailureReporter = std::function<void(TWindowHandle Window, const std::string& FileName,
                                                 const std::string& Reason)>;

// The writer's version times 100.
uint32_t LunarVersion();

// "1.85" for 185, "2" for 200: a version in its shortest decimal form.
std::string FormatPatchWriterVersion(uint32_t version);

// Makes the IPS patch that turns the file UnpatchedFileName into ModifiedFileName and
// writes it to PatchFileName in one step, so that no half-written patch is ever left.
// Returns 1 when the patch was written. On failure (a file that cannot be read, a patch
// that cannot be written or would overwrite one of the two ROMs, files too large for the
// format) it returns 0, leaves any earlier patch file as it was and calls `Report` once,
// when given. Flags is reserved and must be 0; other values are ignored.
uint32_t LunarIPSCreate(TWindowHandle Window, const std::string& PatchFileName,
                        const std::string& UnpatchedFileName, const std::string& ModifiedFileName,
                        uint32_t Flags, const TPatchFailureReporter& Report = {});

}  // namespace korvix
