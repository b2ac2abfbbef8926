#pragma once

#include <ctime>

namespace korvix {

// The local time of when, thread-safe on every system (localtime_r; localtime_s on
// Windows, whose arguments go the other way round).
inline std::tm LocalTime(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  return local;
}

}  // namespace korvix
