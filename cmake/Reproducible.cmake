# What is shipped is the same, byte for byte, for every build of one commit, wherever
# its sources and its build folder are and whenever it is built: the Debian package,
# the Windows installer and the ZIP (tests/packages/check-reproducible.sh builds twice
# and compares).
#
# - Build paths are mapped out of everything compiled (debug information, which also
#   makes the Linux program's build id, and any file name in the code): the sources
#   are ".", as Debian maps them.
# - Every time that the packages carry (their files' times, the Windows program's
#   time stamp) is MMTIMER_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH where it is set, as the
#   reproducible-builds convention has it, else the time of the commit that is built,
#   read when the build is configured and again whenever the checkout changes.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_inside)
  if(NOT build_inside)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
  endif()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MMTIMER_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT MMTIMER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${MMTIMER_SOURCE_DATE_EPOCH}\", not seconds since 1970")
  endif()
else()
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE MMTIMER_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_dir
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${git_dir}/logs/HEAD")
      # Every commit and checkout writes it.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
    endif()
  endif()
  if(NOT MMTIMER_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    string(TIMESTAMP MMTIMER_SOURCE_DATE_EPOCH "%s" UTC)
    message(STATUS "Neither SOURCE_DATE_EPOCH nor a git commit: the packages carry the time of this configuration")
  endif()
endif()

# A program that is shipped, called where it is defined: the tools that make what it
# carries there (Qt's rcc, which writes each resource's time into the program, takes
# SOURCE_DATE_EPOCH instead of the file's), and on Windows its linker (which writes a
# time stamp, by default the link's), take their times from MMTIMER_SOURCE_DATE_EPOCH.
# Only there, so that the tests and tools do not build again for every commit.
function(reproducible_program target)
  set(epoch ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MMTIMER_SOURCE_DATE_EPOCH})
  list(JOIN epoch " " launcher)
  set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM "${launcher}")
  if(WIN32)
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${epoch})
  endif()
endfunction()
