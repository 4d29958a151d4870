# Runs the benchmark briefly and checks that it succeeds and prints every table.
# Arguments: -DBENCH=<binary> -DCSV=<file to write> -DKINDS=<kinds expected, comma-separated>
#            -DWINDOW=ON when the window section is built in
string(REPLACE "," ";" KINDS "${KINDS}")
execute_process(
  COMMAND ${BENCH} --ticks 300 --csv ${CSV}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mmtimer-bench failed (${result}):\n${errors}")
endif()

foreach(expected IN ITEMS "## Ticks" "## Scale" "## Kill" "| 10000 |"
                          "periods begun none, events alive 0")
  string(FIND "${output}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the output lacks '${expected}'")
  endif()
endforeach()
if(WINDOW)
  string(FIND "${output}" "counter equals ticks delivered" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the window's counter does not equal the ticks delivered")
  endif()
endif()
foreach(kind IN LISTS KINDS)
  if(NOT output MATCHES "\n\\| ${kind} \\| 300 ")
    message(FATAL_ERROR "no row of 300 ticks for ${kind}")
  endif()
  file(STRINGS ${CSV} rows REGEX "^${kind},")
  list(LENGTH rows count)
  if(NOT count EQUAL 300)
    message(FATAL_ERROR "${CSV} holds ${count} rows of ${kind}, not 300")
  endif()
endforeach()
