# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model,
# which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVIX_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KORVIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVIX_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${KORVIX_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KORVIX_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot and from the prefix that
# scripts/windows.sh builds into (KORVIX_WINDOWS_PREFIX); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVIX_MINGW_TRIPLE})
if(DEFINED ENV{KORVIX_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{KORVIX_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built here run under Wine.
find_program(KORVIX_WINE NAMES wine64 wine)
if(KORVIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVIX_WINE})
endif()
