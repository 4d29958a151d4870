# Read by CPack once for each kind of package it makes, with CPACK_GENERATOR naming it.

# What CPack runs while it makes the package, the strip of the Windows program among
# them (which writes a new time stamp into it), takes its times from the commit too.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_MMTIMER_SOURCE_DATE_EPOCH}")

# The installer is mmtimer-<version>-<system>-setup.exe beside the ZIP's
# mmtimer-<version>-<system>.zip, the name Windows users know an installer by.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
