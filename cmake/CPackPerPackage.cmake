# Read by CPack once for each kind of package it makes, with CPACK_GENERATOR naming it.

# What CPack runs while it makes the package, the strip of the Windows program among
# them (which writes a new time stamp into it), takes its times from the commit too; and
# the ZIP's times, which it writes as local times, are the same wherever it is made.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_MMTIMER_SOURCE_DATE_EPOCH}")
set(ENV{TZ} UTC)

# The installer is mmtimer-<version>-<system>-setup.exe beside the ZIP's
# mmtimer-<version>-<system>.zip, the name Windows users know an installer by.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# Where a certificate is given (WindowsSigning.cmake), the command that signs a file of
# the Windows packages, less its description and the file: CPackStaged.cmake signs the
# program with it, and the installer's script the uninstaller and the installer.
set(CPACK_MMTIMER_SIGN "")
set(CPACK_MMTIMER_NSIS_SIGNING "")
if(CPACK_MMTIMER_SIGN_PKCS12)
  set(CPACK_MMTIMER_SIGN "${CPACK_MMTIMER_SIGN_SCRIPT}" "${CPACK_MMTIMER_OSSLSIGNCODE}"
    "${CPACK_MMTIMER_SIGN_PKCS12}" "${CPACK_MMTIMER_SOURCE_DATE_EPOCH}")
  list(JOIN CPACK_MMTIMER_SIGN "\" \"" command)
  # makensis runs each on the file it has written (%1), and stops if it fails.
  set(CPACK_MMTIMER_NSIS_SIGNING
    "!uninstfinalize '\"${command}\" \"${CPACK_PACKAGE_NAME} Uninstall\" \"%1\"'\n!finalize '\"${command}\" \"${CPACK_PACKAGE_NAME} Setup\" \"%1\"'")
endif()
