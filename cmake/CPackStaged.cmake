# Run by CPack on what it has staged for one package, before it packs it
# (CPACK_PRE_BUILD_SCRIPTS, Package.cmake), with CPACK_GENERATOR naming the package:
# - this package's file from an earlier run, and its line in SHA256SUMS, are gone
#   first, so that nothing stands as this run's package unless this run made it whole;
# - where a signing certificate is given (WindowsSigning.cmake), the Windows program
#   is signed, as the ZIP and the installer carry it;
# - every staged file and folder carries one time, the commit's (Reproducible.cmake),
#   not that of the build, so that the archives are the same for every build of it.

if(CPACK_GENERATOR STREQUAL "DEB")
  set(package "${CPACK_DEBIAN_FILE_NAME}")  # Debian's name, not CPack's (Package.cmake)
else()
  set(extension_NSIS .exe)
  set(extension_ZIP .zip)
  set(package "${CPACK_PACKAGE_FILE_NAME}${extension_${CPACK_GENERATOR}}")
endif()
file(REMOVE "${CPACK_PACKAGE_DIRECTORY}/${package}")
include(${CMAKE_CURRENT_LIST_DIR}/CPackChecksums.cmake)
mmtimer_checksums_forget("${CPACK_PACKAGE_DIRECTORY}" "${package}")

if(CPACK_MMTIMER_SIGN AND CPACK_GENERATOR MATCHES "^(NSIS|ZIP)$")
  execute_process(COMMAND ${CPACK_MMTIMER_SIGN} "${CPACK_PACKAGE_NAME}" "${CPACK_TEMPORARY_DIRECTORY}/mmtimer.exe"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "mmtimer.exe was not signed: no ${CPACK_GENERATOR} package made")
  endif()
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(staged)
  execute_process(COMMAND touch --no-dereference --date=@${CPACK_MMTIMER_SOURCE_DATE_EPOCH} ${staged}
    "${CPACK_TEMPORARY_DIRECTORY}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot set the time of the files staged in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
endif()
