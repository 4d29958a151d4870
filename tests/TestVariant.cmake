# Read by CTest for each variant that mmtimer_test_variant (tests/CMakeLists.txt) sets:
# one test "<Suite.Test>@<variant>" for each name of variant_tests, run with
# variant_command in variant_environment; a name that is not among variant_found, the
# executable's discovered tests, is a test that fails and says so.
foreach(name IN LISTS variant_tests)
  set(test "${name}@${variant_name}")
  list(FIND variant_found "${name}" found)
  if(found EQUAL -1)
    add_test("${test}" sh -c
      "echo 'no test ${name} to run again in ${variant_name}: it is listed in ${variant_listed_in}' >&2; exit 1")
  else()
    add_test("${test}" ${variant_command} "--gtest_filter=${name}")
  endif()
  set_tests_properties("${test}" PROPERTIES TIMEOUT 120 ENVIRONMENT "${variant_environment}"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(variant_fixture)
    set_tests_properties("${test}" PROPERTIES FIXTURES_REQUIRED "${variant_fixture}")
  endif()
endforeach()
