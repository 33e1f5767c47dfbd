# Installs the desktop's menu entry and icon, at install time: beside the system's for the default
# program folder /opt/tessary (an install that is root's anyway, and the Debian package's), under
# the prefix's share/ for any other (the demo's). The entry starts the program where it is
# installed. TESSARY_PACKAGING_DIR names this folder, TESSARY_BUILD_PACKAGING_DIR one of the build.
if(CMAKE_INSTALL_PREFIX STREQUAL "/opt/tessary")
  set(data "/usr/share")
else()
  set(data "${CMAKE_INSTALL_PREFIX}/share")
endif()
file(READ "${TESSARY_PACKAGING_DIR}/tessary.desktop.in" entry)
string(REPLACE "@TESSARY_INSTALLED_PROGRAM@" "${CMAKE_INSTALL_PREFIX}/Tessary" entry "${entry}")
# file(INSTALL) puts DESTDIR (the package's staging folder) before the folder itself.
set(written "${TESSARY_BUILD_PACKAGING_DIR}/tessary.desktop")
file(WRITE "${written}" "${entry}")
file(INSTALL "${written}" DESTINATION "${data}/applications")
file(INSTALL "${TESSARY_PACKAGING_DIR}/tessary.svg"
  DESTINATION "${data}/icons/hicolor/scalable/apps")
