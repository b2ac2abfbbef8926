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
using TPatchFailureReporter = std::function<void(TWindowHandle window, const std::string& fileName,
                                                 const std::string& reason)>;

// The writer's version times 100.
uint32_t LunarVersion();

// "1.85" for 185, "2" for 200: a version in its shortest decimal form.
std::string FormatPatchWriterVersion(uint32_t version);

// Makes the IPS patch that turns the file unpatchedFileName into modifiedFileName and
// writes it to patchFileName in one step, so that no half-written patch is ever left.
// Returns 1 when the patch was written. On failure (a file that cannot be read, a patch
// that cannot be written or would overwrite one of the two ROMs, files too large for the
// format) it returns 0, leaves any earlier patch file as it was and calls `report` once,
// when given. flags is reserved and must be 0; other values are ignored.
uint32_t LunarIPSCreate(TWindowHandle window, const std::string& patchFileName,
                        const std::string& unpatchedFileName, const std::string& modifiedFileName,
                        uint32_t flags, const TPatchFailureReporter& report = {});

}  // namespace korvix
