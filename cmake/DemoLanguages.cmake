# The demo language libraries and help pages, placed beside the program so that the About box's
# language menu and Help > Help find them: German and French from their resource scripts, English
# from a script written at build time from the built-in string table (so the menu also offers
# English to switch back to).

# Where the program lands: the top build folder unless a runtime output folder is set; one folder
# per configuration with multi-configuration generators.
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(TESSARY_PROGRAM_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
else()
  set(TESSARY_PROGRAM_DIR ${CMAKE_BINARY_DIR})
endif()
get_property(TESSARY_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(TESSARY_MULTI_CONFIG)
  string(APPEND TESSARY_PROGRAM_DIR "/$<CONFIG>")
endif()
set(TESSARY_DEMO_LANG_DIR ${TESSARY_PROGRAM_DIR})

set(TESSARY_DEMO_RC ${CMAKE_SOURCE_DIR}/lang/Tessary_DEU.rc ${CMAKE_SOURCE_DIR}/lang/Tessary_FRA.rc)

# The English script needs the table writer to run on the build machine. TESSARY_DEMO_ENGLISH tells
# the tests whether this build makes the English library.
set(TESSARY_DEMO_ENGLISH 0)
if(NOT TARGET tessary_make_rc)
  message(STATUS "no table writer in this build: the English language library is not built")
else()
  set(TESSARY_DEMO_ENGLISH 1)
  set(TESSARY_ENU_RC ${CMAKE_BINARY_DIR}/lang/Tessary_ENU.rc)
  add_custom_command(OUTPUT ${TESSARY_ENU_RC}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lang
    COMMAND tessary_make_rc ${TESSARY_ENU_RC}
    DEPENDS tessary_make_rc
    COMMENT "English resource script from the built-in string table"
    VERBATIM)
  list(APPEND TESSARY_DEMO_RC ${TESSARY_ENU_RC})
endif()

tessary_language_libraries(tessary_demo_languages ${TESSARY_PROGRAM_DIR} ${TESSARY_DEMO_RC})
# What the install rules put beside the program.
set(TESSARY_DEMO_LIBRARIES)
if(TARGET tessary_demo_languages)
  foreach(rc IN LISTS TESSARY_DEMO_RC)
    get_filename_component(name ${rc} NAME_WE)
    list(APPEND TESSARY_DEMO_LIBRARIES ${TESSARY_PROGRAM_DIR}/${name}.dll)
  endforeach()
endif()

file(GLOB TESSARY_HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*.html)
set(TESSARY_HELP_OUTPUTS)
foreach(page IN LISTS TESSARY_HELP_PAGES)
  get_filename_component(name ${page} NAME)
  add_custom_command(OUTPUT ${TESSARY_PROGRAM_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSARY_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${TESSARY_PROGRAM_DIR}/${name}
    DEPENDS ${page}
    COMMENT "Help page ${name}"
    VERBATIM)
  list(APPEND TESSARY_HELP_OUTPUTS ${TESSARY_PROGRAM_DIR}/${name})
endforeach()
if(TESSARY_HELP_OUTPUTS)
  add_custom_target(tessary_help_pages ALL DEPENDS ${TESSARY_HELP_OUTPUTS})
endif()
