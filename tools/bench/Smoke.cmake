# Runs the benchmark briefly and checks that it succeeds, prints every table and writes
# a CSV that gnuplot draws; then that asking for a kind or section that the build lacks
# fails and says so.
# Arguments: -DBENCH=<program> -DCSV=<file to write>
#            -DKINDS=<kinds expected> -DSECTIONS=<sections expected>
#            -DLEFT_OUT=<kinds and sections the build lacks>   (each comma-separated)
#            -DEMULATOR=<what runs the program, |-separated>   (empty: it runs natively)
#            -DGNUPLOT=<gnuplot> -DPLOT=<its script>   (empty: no gnuplot to draw with)
string(REPLACE "," ";" KINDS "${KINDS}")
string(REPLACE "," ";" SECTIONS "${SECTIONS}")
string(REPLACE "," ";" LEFT_OUT "${LEFT_OUT}")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
# The program writes the CSV by a name relative to its folder, which reads the same
# under Wine.
get_filename_component(csv_folder "${CSV}" DIRECTORY)
get_filename_component(csv_name "${CSV}" NAME)

execute_process(
  COMMAND ${EMULATOR} ${BENCH} --ticks 300 --csv ${csv_name}
  WORKING_DIRECTORY ${csv_folder}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mmtimer-bench failed (${result}):\n${errors}")
endif()

set(expected "## Ticks")
# The resolution section runs only when named: once on its own below.
set(all_sections ${SECTIONS})
list(REMOVE_ITEM SECTIONS resolution)
foreach(section IN LISTS SECTIONS)
  if(section STREQUAL "scale")
    list(APPEND expected "## Scale" "| 10000 |")
  elseif(section STREQUAL "kill")
    list(APPEND expected "## Kill")
  elseif(section STREQUAL "window")
    # Linux: the window's counter equals the ticks that the service delivered. Windows:
    # the section ran the program and read its counter; whether that lies within the
    # ticks due is a matter of timing, the benchmark's to report and not a check's.
    if(NOT output MATCHES "counter equals ticks delivered|counter [0-9]+, ticks due [0-9-]+ to [0-9]+")
      message(FATAL_ERROR "the window section did not run, or its counter is off")
    endif()
  endif()
endforeach()
foreach(text IN LISTS expected)
  string(FIND "${output}" "${text}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the output lacks '${text}'")
  endif()
endforeach()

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

if(GNUPLOT)
  set(png ${csv_folder}/smoke.png)
  file(REMOVE ${png})
  execute_process(
    COMMAND ${GNUPLOT} -e "csv='${CSV}'; png='${png}'; delay=1" ${PLOT}
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS ${png})
    message(FATAL_ERROR "gnuplot drew no ${png} from ${CSV} (${result}):\n${errors}")
  endif()
endif()

list(FIND all_sections resolution resolution_index)
if(NOT resolution_index EQUAL -1)
  # One short round: every row of its table.
  execute_process(
    COMMAND ${EMULATOR} ${BENCH} --only resolution --ticks 20 --rounds 1
    RESULT_VARIABLE result
    OUTPUT_VARIABLE resolution_output
    ERROR_VARIABLE errors)
  message("${resolution_output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "mmtimer-bench --only resolution failed (${result}):\n${errors}")
  endif()
  foreach(events 1 10)
    foreach(kind "kernel" "service, resolution 0" "service, resolution 1" "service, resolution 5")
      string(FIND "${resolution_output}" "\n| ${events} | ${kind} | " found)
      if(found EQUAL -1)
        message(FATAL_ERROR "the resolution section has no row for ${events} x ${kind}")
      endif()
    endforeach()
  endforeach()
  string(FIND "${resolution_output}" "\n| 250 | service, resolution 0 | " found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the resolution section has no row for 250 x service, resolution 0")
  endif()
endif()

# A kind or section that the build lacks is not taken by name.
if(LEFT_OUT)
  list(GET LEFT_OUT 0 missing)
  execute_process(
    COMMAND ${EMULATOR} ${BENCH} --ticks 10 --only mmtimer,${missing}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 2 OR NOT "${output}${errors}" MATCHES "unknown name '${missing}'; this build has: mmtimer ")
    message(FATAL_ERROR "--only mmtimer,${missing} gave status ${result}, "
                        "not 2 with a word on ${missing}:\n${output}${errors}")
  endif()
endif()
