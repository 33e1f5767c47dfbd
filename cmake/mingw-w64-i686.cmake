# Cross build of the core and its tests for 32-bit Windows (i686) with Debian's mingw-w64 compilers.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTESSARY_BUILD_UI=OFF
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TESSARY_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
