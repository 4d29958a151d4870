# The Windows installer, made by CPack's NSIS generator (Debian's nsis) from the same
# install rules as the ZIP: mmtimer-<version>-win64-setup.exe, or -win32-setup.exe
# from the 32-bit build. Included by Package.cmake; the script is ours
# (nsis/NSIS.template.in), CPack fills in its names and the files.
#
# It installs as Windows programs install: for every user of the machine (it asks for
# administrator rights) into Program Files\mmtimer, the 64-bit folder for the 64-bit
# program; a Start-menu shortcut with the program's icon; an uninstaller, and the entry
# under HKLM\...\CurrentVersion\Uninstall that Windows lists under "Apps" and "Programs
# and Features". /S installs silently and /D=<folder> takes another folder, as every
# NSIS installer does. An install over an installed version, older or the same,
# replaces it: over a running program it first closes it (asking when interactive), and
# it changes nothing until every file it replaces can be written; an install into
# another folder removes the earlier one once it has written its own files.
# Uninstalling leaves no file, folder, shortcut or registry key; a file of a program
# that is running goes when Windows next starts.

set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)  # where CPack looks for the script first

set(CPACK_PACKAGE_VENDOR "${MMTIMER_PUBLISHER}")  # "Publisher" under Apps
set(CPACK_PACKAGE_INSTALL_DIRECTORY mmtimer)
# The same key for every version, so that a new one finds the old one.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY mmtimer)
set(CPACK_MMTIMER_COPYRIGHT "Copyright (c) ${MMTIMER_COPYRIGHT}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_RESOURCE_FILE_LICENSE "${MMTIMER_WINDOWS_LICENCE}")
set(CPACK_NSIS_MUI_ICON "${MMTIMER_WINDOWS_ICON}")  # WindowsIcon.cmake's
set(CPACK_NSIS_MUI_UNIICON "${MMTIMER_WINDOWS_ICON}")
# The installer is a program of the same kind as the one it installs. The 64- and the
# 32-bit program stand apart on one system, each with its own folder, its own entry
# (in the registry's view of its kind, under the same key) and its own shortcut in the
# Start-menu folder, so that removing one leaves the other whole: the 32-bit one is
# "mmtimer (32-bit)" in the Start menu and under Apps.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_NSIS_DISPLAY_NAME mmtimer)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_MMTIMER_INSTALLER_TARGET amd64-unicode)
else()
  set(CPACK_NSIS_DISPLAY_NAME "mmtimer (32-bit)")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES")
  set(CPACK_MMTIMER_INSTALLER_TARGET x86-unicode)
endif()
set(CPACK_NSIS_PACKAGE_NAME "${CPACK_NSIS_DISPLAY_NAME}")
