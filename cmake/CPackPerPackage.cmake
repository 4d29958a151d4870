# Read by CPack once for each kind of package it makes, with CPACK_GENERATOR naming it:
# the installer is mmtimer-<version>-<system>-setup.exe beside the ZIP's
# mmtimer-<version>-<system>.zip, the name Windows users know an installer by.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
