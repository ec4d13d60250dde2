# The parts of the build that need tools beyond a C++20 compiler, CMake and
# Qt 6 (the Windows program, its Wine tests, the fuzz targets) switch on when
# their tools are found. Without them a part is left out with one line of
# explanation, unless CMDGEN_REQUIRE_ALL asks for every part: then a missing
# tool stops the configuration, so that no test is ever skipped unseen.
option(CMDGEN_REQUIRE_ALL
       "Fail to configure when a tool of an optional part is missing, instead of leaving the part out"
       OFF)

# Says that `part` is left out for `reason`, or stops under CMDGEN_REQUIRE_ALL.
function(cmdgen_part_unavailable part reason)
  if(CMDGEN_REQUIRE_ALL)
    message(FATAL_ERROR "${part}: ${reason} (CMDGEN_REQUIRE_ALL is on; scripts/install-deps "
                        "installs every tool)")
  endif()
  message(STATUS "${part}: off, ${reason}")
endfunction()

# Sets `result` to the tools among the arguments that are not on the PATH,
# joined by ", ", or to the empty string when every one is there; each tool
# found is cached as CMDGEN_TOOL_<NAME>.
function(cmdgen_missing_tools result)
  set(missing)
  foreach(tool ${ARGN})
    string(MAKE_C_IDENTIFIER "CMDGEN_TOOL_${tool}" variable)
    string(TOUPPER ${variable} variable)
    find_program(${variable} ${tool} NO_CMAKE_SYSTEM_PATH)
    if(NOT ${variable})
      list(APPEND missing ${tool})
    endif()
  endforeach()
  list(JOIN missing ", " missing)
  set(${result} "${missing}" PARENT_SCOPE)
endfunction()

# A test whose tool is missing at run time exits with 77. Where every part is
# required that is a failure; elsewhere CTest reports the test as skipped.
set(CMDGEN_SKIP_PROPERTY)
if(NOT CMDGEN_REQUIRE_ALL)
  set(CMDGEN_SKIP_PROPERTY SKIP_RETURN_CODE 77)
endif()
