# Language libraries are resource-only PE DLLs built from .rc files with the mingw-w64 tools, so the
# repository holds only the .rc sources.
find_program(TESSARY_WINDRES NAMES x86_64-w64-mingw32-windres)
find_program(TESSARY_MINGW_CC NAMES x86_64-w64-mingw32-gcc)

# tessary_language_libraries(<target> <output dir> <rc files...>): <name>.rc becomes <name>.dll.
function(tessary_language_libraries target outdir)
  if(NOT TESSARY_WINDRES OR NOT TESSARY_MINGW_CC)
    message(WARNING "mingw-w64 tools not found: language libraries for ${target} are not built")
    return()
  endif()
  set(outputs)
  foreach(rc IN LISTS ARGN)
    get_filename_component(name ${rc} NAME_WE)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/lang-obj/${target}/${name}.o)
    set(dll ${outdir}/${name}.dll)
    add_custom_command(OUTPUT ${dll}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/lang-obj/${target} ${outdir}
      COMMAND ${TESSARY_WINDRES} -c 65001 -i ${rc} -o ${obj}
      COMMAND ${TESSARY_MINGW_CC} -shared -nostdlib -Wl,-e,0 -o ${dll} ${obj}
      DEPENDS ${rc}
      COMMENT "Language library ${name}.dll"
      VERBATIM)
    list(APPEND outputs ${dll})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

set(TESSARY_TEST_LANG_DIR ${CMAKE_BINARY_DIR}/test-lang)
file(GLOB TESSARY_TEST_RC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/i18n/lang/*.rc)
if(TESSARY_TEST_RC)
  tessary_language_libraries(tessary_test_languages ${TESSARY_TEST_LANG_DIR} ${TESSARY_TEST_RC})
endif()
