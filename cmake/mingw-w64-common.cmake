# What both Windows toolchain files share; they set CMAKE_SYSTEM_PROCESSOR and
# TESSARY_MINGW_PREFIX first.
set(CMAKE_SYSTEM_NAME Windows)
# The posix thread model gives the standard library its threads and mutexes.
find_program(CMAKE_C_COMPILER NAMES ${TESSARY_MINGW_PREFIX}-gcc-posix ${TESSARY_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TESSARY_MINGW_PREFIX}-g++-posix ${TESSARY_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TESSARY_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TESSARY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# For Qt and for us alike: GCC 12 otherwise keeps values in registers across a call on the belief
# that the callee leaves them alone, while the linker may pick another object's copy of that
# callee (the widget tests crashed at start in Qt's random generator).
set(CMAKE_C_FLAGS_INIT "-fno-ipa-ra")
set(CMAKE_CXX_FLAGS_INIT "-fno-ipa-ra")
# Self-contained executables: no mingw runtime DLLs to carry into the Wine prefix.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
