# The Windows program folder carries its own Qt, as the installer and the portable zip ship it:
# Qt's libraries with the runtime they were built with, the plugins the window needs, and Qt's
# translations of the languages the program ships (the program loads them from its folder). The
# build tree gets the translations too, so that the tests run there as installed.
#
# TESSARY_QT_TRANSLATIONS_DIR: where qtbase_<lang>.qm are; by default the Qt's own, else the build
# machine's (Debian's qt6-translations-l10n), since a Qt built for Windows here has none.

set(TESSARY_QT_LANGUAGES de fr)  # those of the shipped language libraries

get_target_property(tessary_qt_type Qt6::Core TYPE)
if(tessary_qt_type STREQUAL "SHARED_LIBRARY")
  foreach(module IN ITEMS Core Gui Widgets)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
  endforeach()
  # The compiler's runtime, where the Qt's folder has it (mingw-w64); MSVC's comes with Windows'
  # redistributable.
  get_target_property(tessary_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT tessary_qt_core)
    get_target_property(tessary_qt_core Qt6::Core IMPORTED_LOCATION)
  endif()
  get_filename_component(tessary_qt_bin ${tessary_qt_core} DIRECTORY)
  foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    if(EXISTS ${tessary_qt_bin}/${dll})
      install(FILES ${tessary_qt_bin}/${dll} DESTINATION .)
    endif()
  endforeach()
  foreach(plugin IN ITEMS QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles)
    string(REPLACE ":" ";" plugin ${plugin})
    list(GET plugin 0 target)
    list(GET plugin 1 folder)
    if(TARGET Qt6::${target})
      install(FILES $<TARGET_FILE:Qt6::${target}> DESTINATION ${folder})
    endif()
  endforeach()
endif()

if(NOT TESSARY_QT_TRANSLATIONS_DIR)
  set(tessary_qt_translations /usr/share/qt6/translations)
  if(QT6_INSTALL_PREFIX AND EXISTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_de.qm)
    set(tessary_qt_translations ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS})
  endif()
  set(TESSARY_QT_TRANSLATIONS_DIR ${tessary_qt_translations} CACHE PATH
    "The folder of Qt's own translations (qtbase_<language>.qm) shipped with the program")
endif()
set(TESSARY_QT_TRANSLATIONS)
foreach(lang IN LISTS TESSARY_QT_LANGUAGES)
  set(qm ${TESSARY_QT_TRANSLATIONS_DIR}/qtbase_${lang}.qm)
  if(EXISTS ${qm})
    list(APPEND TESSARY_QT_TRANSLATIONS ${qm})
  else()
    message(WARNING "${qm} not found: Qt's own buttons stay English in that language")
  endif()
endforeach()
if(TESSARY_QT_TRANSLATIONS)
  install(FILES ${TESSARY_QT_TRANSLATIONS} DESTINATION translations)
  add_custom_command(TARGET tessary POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:tessary>/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TESSARY_QT_TRANSLATIONS}
      $<TARGET_FILE_DIR:tessary>/translations
    VERBATIM)
endif()
