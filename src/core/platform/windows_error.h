#pragma once

#ifdef _WIN32
#include <string>

namespace korvix {

// The system's own text for a Windows error code (GetLastError), without the full
// stop at its end; "Windows error N" when the system has none.
std::string WindowsErrorText(unsigned long code);

}  // namespace korvix
#endif
