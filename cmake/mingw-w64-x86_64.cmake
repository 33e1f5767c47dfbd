# Cross build of the core and its tests for 64-bit Windows with Debian's mingw-w64 compilers.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSARY_BUILD_UI=OFF
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSARY_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
