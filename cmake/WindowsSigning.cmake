# Signing what is shipped for Windows, with a code-signing certificate that the
# releaser holds, so that Windows names its publisher rather than warning of an unknown
# one: mmtimer.exe as the ZIP and the installer carry it, the uninstaller and the
# installer, with SHA-256 (osslsigncode; the installer's script signs the last two with
# NSIS's !uninstfinalize and !finalize). Included by Package.cmake.
#
#     cmake --preset windows -DMMTIMER_SIGN_PKCS12=<certificate.p12>
#     MMTIMER_SIGN_PASSWORD=... cmake --build --preset windows --target package
#
# The password is read from the environment at packaging time only, so it is in no
# cache, log or file of the build (cmake/sign-windows-file.sh says how it reaches
# osslsigncode). Without the setting nothing is signed. With it, a missing certificate
# or osslsigncode stops the configuration, and at packaging time a missing certificate,
# osslsigncode or password, or a wrong password, stops the package target with a
# message that says which, leaving no package of that run (CPackStaged.cmake).

set(MMTIMER_SIGN_PKCS12 "" CACHE FILEPATH
  "Sign the Windows packages with this PKCS#12 code-signing certificate (its password in MMTIMER_SIGN_PASSWORD)")
find_program(MMTIMER_OSSLSIGNCODE osslsigncode)  # Debian's osslsigncode
mark_as_advanced(MMTIMER_OSSLSIGNCODE)

# Read by CPack (CPackPerPackage.cmake and CPackStaged.cmake), which the tests may
# give another certificate.
set(CPACK_MMTIMER_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/sign-windows-file.sh)
set(CPACK_MMTIMER_OSSLSIGNCODE "${MMTIMER_OSSLSIGNCODE}")
set(CPACK_MMTIMER_SIGN_PKCS12 "")
if(MMTIMER_SIGN_PKCS12)
  get_filename_component(certificate "${MMTIMER_SIGN_PKCS12}" ABSOLUTE)
  if(NOT EXISTS "${certificate}")
    message(FATAL_ERROR "MMTIMER_SIGN_PKCS12: the certificate ${certificate} does not exist")
  endif()
  if(NOT MMTIMER_OSSLSIGNCODE)
    message(FATAL_ERROR "MMTIMER_SIGN_PKCS12: signing needs osslsigncode (Debian's osslsigncode), which is not installed")
  endif()
  set(CPACK_MMTIMER_SIGN_PKCS12 "${certificate}")
  message(STATUS "The Windows packages are signed with ${certificate}")
endif()
