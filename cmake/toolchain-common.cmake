# Shared part of the MinGW-w64 toolchain files. The win32 thread model keeps
# winpthreads out of the statically linked programs.
set(CMAKE_SYSTEM_NAME Windows)
set(TRIPLE ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
