# nlohmann/json and CLI11 for the command line program, as the target tessary_cli_dependencies.
#
# Both are header-only, so the Windows build uses the very headers the Debian packages installed.
# Their folders are named by two variables; a cross build must not see the rest of the host's
# /usr/include (its C library headers would replace mingw's), so it gets a folder of its own that
# holds only links to these two.
set(TESSARY_JSON_INCLUDE_DIR /usr/include CACHE PATH "Folder holding nlohmann/json.hpp")
set(TESSARY_CLI11_INCLUDE_DIR /usr/include CACHE PATH "Folder holding CLI/CLI.hpp")

foreach(header IN ITEMS "${TESSARY_JSON_INCLUDE_DIR}/nlohmann/json.hpp"
                        "${TESSARY_CLI11_INCLUDE_DIR}/CLI/CLI.hpp")
  if(NOT EXISTS "${header}")
    message(FATAL_ERROR "${header} not found: install nlohmann-json3-dev and libcli11-dev, or set "
                        "TESSARY_JSON_INCLUDE_DIR / TESSARY_CLI11_INCLUDE_DIR")
  endif()
endforeach()

add_library(tessary_cli_dependencies INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(only_these ${CMAKE_BINARY_DIR}/cli-dependencies/include)
  file(MAKE_DIRECTORY ${only_these})
  file(CREATE_LINK "${TESSARY_JSON_INCLUDE_DIR}/nlohmann" "${only_these}/nlohmann" SYMBOLIC)
  file(CREATE_LINK "${TESSARY_CLI11_INCLUDE_DIR}/CLI" "${only_these}/CLI" SYMBOLIC)
  target_include_directories(tessary_cli_dependencies SYSTEM INTERFACE ${only_these})
else()
  # A folder the compiler searches anyway is not named again: "-isystem /usr/include" would put it
  # before the standard library's own wrappers and break their #include_next.
  foreach(dir IN ITEMS ${TESSARY_JSON_INCLUDE_DIR} ${TESSARY_CLI11_INCLUDE_DIR})
    if(NOT dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
      target_include_directories(tessary_cli_dependencies SYSTEM INTERFACE ${dir})
    endif()
  endforeach()
endif()
