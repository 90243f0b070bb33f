# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads, so std::thread and
# std::mutex work), everything linked statically: the programs run with nothing installed.
# KROM_WINDOWS_LIBRARIES names the folder the cross-built libraries were installed into
# (third_party/windows/build_libraries.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KROM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KROM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KROM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KROM_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the mingw sysroot and the cross-built libraries only.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KROM_WINDOWS_LIBRARIES)
set(CMAKE_FIND_ROOT_PATH /usr/${KROM_MINGW_TRIPLE} ${KROM_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Hardened as Debian hardens its own programs, where mingw has the means: a stack protector
# (libssp, which gcc links with the flag), checked string and memory calls, and an image that
# may be placed anywhere (high-entropy ASLR) with data that never runs (DEP).
set(KROM_MINGW_HARDENING "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
set(CMAKE_C_FLAGS_INIT "${KROM_MINGW_HARDENING}")
set(CMAKE_CXX_FLAGS_INIT "${KROM_MINGW_HARDENING}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--dynamicbase,--nxcompat,--high-entropy-va")
