#pragma once

#include <ctime>

namespace korvix {

// The local time of When, thread-safe on every system (localtime_r; localtime_s on
// Windows, whose arguments go the other way round).
inline std::tm LocalTime(std::time_t When) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &When);
#else
  localtime_r(&When, &local);
#endif
  return local;
}

}  // namespace korvix
