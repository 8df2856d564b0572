# Cross-builds for 64-bit Windows with Debian's mingw-w64 (GCC, the POSIX
# thread model, which C++ threads and RE2 need) and runs what it built
# under wine, so ctest runs the Windows test programs here.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DKARBULES_WINDOWS_DEPS=<prefix of RE2 and GoogleTest> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KARBULES_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KARBULES_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KARBULES_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KARBULES_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the cross prefix and from the
# one scripts/windows-deps.sh builds, never from the machine's own; the
# tools a build runs (msgfmt, gzip) are the machine's.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KARBULES_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${KARBULES_MINGW_TRIPLE})
if(KARBULES_WINDOWS_DEPS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KARBULES_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program the build or ctest runs goes through wine, in the build
# folder's own prefix (scripts/wine-env.sh).
get_filename_component(KARBULES_WINE_ENV ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-env.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KARBULES_WINE_ENV};run)
