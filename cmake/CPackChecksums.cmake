# SHA256SUMS beside the packages: one line for each package file that the package
# target made, as sha256sum writes and checks them ("<hash>  <file>"), sorted by name.
# CPack runs this file after each kind of package it makes
# (CPACK_POST_BUILD_SCRIPTS, Package.cmake), with CPACK_PACKAGE_FILES naming them;
# CPackStaged.cmake includes it to drop a package's line before that package is made.

function(mmtimer_read_checksums folder out)
  set(lines)
  if(EXISTS "${folder}/SHA256SUMS")
    file(STRINGS "${folder}/SHA256SUMS" lines)
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(mmtimer_write_checksums folder lines)
  set(named)
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 66 -1 name)  # after the hash's 64 characters and two spaces
    list(APPEND named "${name}|${line}")
  endforeach()
  list(SORT named COMPARE STRING)
  list(TRANSFORM named REPLACE "^[^|]*\\|" "")
  if(named)
    list(JOIN named "\n" text)
    file(WRITE "${folder}/SHA256SUMS" "${text}\n")
  else()
    file(REMOVE "${folder}/SHA256SUMS")
  endif()
endfunction()

# The lines of SHA256SUMS in the folder but those of the given files, and of files that
# are no longer there.
function(mmtimer_checksums_forget folder)
  mmtimer_read_checksums("${folder}" lines)
  set(kept)
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 66 -1 name)
    list(FIND ARGN "${name}" given)
    if(given EQUAL -1 AND EXISTS "${folder}/${name}")
      list(APPEND kept "${line}")
    endif()
  endforeach()
  mmtimer_write_checksums("${folder}" "${kept}")
endfunction()

if(CPACK_PACKAGE_FILES)
  set(names)
  set(added)
  foreach(path IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${path}" NAME)
    file(SHA256 "${path}" hash)
    list(APPEND names "${name}")
    list(APPEND added "${hash}  ${name}")
  endforeach()
  mmtimer_checksums_forget("${CPACK_PACKAGE_DIRECTORY}" ${names})
  mmtimer_read_checksums("${CPACK_PACKAGE_DIRECTORY}" lines)
  list(APPEND lines ${added})
  mmtimer_write_checksums("${CPACK_PACKAGE_DIRECTORY}" "${lines}")
endif()
