# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# so std::thread and friends work as on Linux).
#
# scripts/windows-qt.sh builds Qt with this file and keeps a copy of it in the
# Qt prefix, whose qt.toolchain.cmake loads it from there; the project itself is
# configured with that qt.toolchain.cmake (scripts/windows.sh does it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TSUZURI_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TSUZURI_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TSUZURI_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TSUZURI_MINGW}-windres)

# Windows headers, libraries and packages come only from the MinGW tree (and the
# Qt prefix, which Qt's toolchain file adds); programs such as moc and rcc are
# the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${TSUZURI_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
