# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, posix-threads
# flavour (std::thread and std::mutex need it). Everything is linked static, so
# a program needs no DLL beside it: only the system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KX_MINGW}-windres)

# Libraries and headers of the target only; programs of the build machine.
# KESTRIX_WINDOWS_DEPS: where scripts/windows-deps installed the libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${KX_MINGW} ${KESTRIX_WINDOWS_DEPS})
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRIX_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# The tests run under Wine: there is no binfmt entry for .exe files here.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
