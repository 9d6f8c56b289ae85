# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (the -posix ones, which have
# std::thread) and runs what the build made under Wine. Set REEL_WINDOWS_QT to the Qt for Windows
# folder and REEL_WINE_PREFIX to a Wine prefix of the build's own; scripts/windows.sh does both.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Toolchain files are read again for every compile check, which sees only the variables named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES REEL_WINDOWS_QT REEL_WINE_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${REEL_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests run under Wine in a prefix of their own, without offering to install Wine's .NET and
# HTML engines into it. Without a console of its own a Qt test writes its lines as debug strings,
# which Wine shows on standard error once its other messages are off.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${REEL_WINE_PREFIX} WINEDEBUG=-all,+debugstr WINEDLLOVERRIDES=mscoree,mshtml=
    /usr/lib/wine/wine64)
