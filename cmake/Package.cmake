# The program as a package, made by CPack from the install rules (`cpack` in the build
# folder, or the `package` target): a Debian package on Linux; on Windows an installer
# (WindowsInstaller.cmake) and a ZIP, the portable form. Name, version, maintainer,
# description, copyright and licence are the project's, from the top CMakeLists.txt.

set(CPACK_PACKAGE_NAME mmtimer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${MMTIMER_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${MMTIMER_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)  # the description holds quotes

# Each package's staged files get the commit's time (and where a certificate is given,
# the Windows program its signature) before they are packed; SHA256SUMS lists what was
# made, for checking a download (the README says how).
set(CPACK_MMTIMER_SOURCE_DATE_EPOCH "${MMTIMER_SOURCE_DATE_EPOCH}")  # Reproducible.cmake
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackStaged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackChecksums.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackPerPackage.cmake)

if(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  string(REGEX REPLACE " *<.*" "" MMTIMER_PUBLISHER "${MMTIMER_MAINTAINER}")
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsSigning.cmake)
elseif(LINUX)
  set(CPACK_GENERATOR DEB)
  # Debian's own name, mmtimer_<version>_<arch>.deb, spelled out rather than left to
  # CPack (DEB-DEFAULT), so that CPackStaged.cmake knows the file before it is made.
  find_program(DPKG dpkg REQUIRED)
  execute_process(COMMAND ${DPKG} --print-architecture OUTPUT_VARIABLE architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architecture})
  set(CPACK_DEBIAN_FILE_NAME "${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}_${architecture}.deb")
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

  # What Debian asks of every package in /usr/share/doc/<package>: the copyright in its
  # machine-readable form, made from LICENSE (its notice, then its terms, each line
  # indented and an empty one written "."), and the changelog, compressed.
  include(GNUInstallDirs)
  string(REPLACE "\n\n" "\n.\n" terms "${MMTIMER_LICENCE_TEXT}")
  string(REPLACE "\n" "\n " MMTIMER_LICENCE_TERMS " ${terms}")
  set(debian ${CMAKE_BINARY_DIR}/debian)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${debian}/copyright @ONLY)

  find_program(GZIP gzip REQUIRED)
  set(changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
  add_custom_command(OUTPUT ${debian}/changelog.gz
    COMMAND ${GZIP} -9 -n -c ${changelog} > ${debian}/changelog.gz
    DEPENDS ${changelog}
    COMMENT "Compressing the changelog")
  add_custom_target(mmtimer_changelog ALL DEPENDS ${debian}/changelog.gz)
  install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
