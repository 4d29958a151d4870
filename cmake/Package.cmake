# The program as a package, made by CPack from the install rules (`cpack` in the build
# folder, or the `package` target): a Debian package on Linux, a ZIP on Windows. Name,
# version, maintainer and description are the project's, from the top CMakeLists.txt.

set(CPACK_PACKAGE_NAME mmtimer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${MMTIMER_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${MMTIMER_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)  # the description holds quotes

if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(LINUX)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # mmtimer_<version>_<arch>.deb
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MMTIMER_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  # The libraries come from the binary (dpkg-shlibdeps); Qt's platform plugins and the
  # fonts are loaded by name or from a path, which no tool sees. Qt takes Wayland where
  # WAYLAND_DISPLAY is set, else X11 (libqt6gui6 only recommends the X11 plugin). Wine's
  # fonts carry the face the window was designed with, "MS Sans Serif", and DejaVu
  # stands in where a face is missing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, qt6-qpa-plugins, fonts-dejavu-core, fonts-wine")
endif()

include(CPack)
