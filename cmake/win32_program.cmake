# The native Windows programs, cmdgen.exe and cmdgen-cli.exe, cross-compiled
# with MinGW-w64 as a build of this same source tree of its own (build/win32),
# configured with cmake/mingw-w64.cmake: there the root CMakeLists.txt builds
# the engine, the command-line tool, the window core, the Win32 window and the
# Windows entry instead of the Qt parts. Defines the target cmdgen_win32, and
# CMDGEN_WIN32_DIR (its build directory), CMDGEN_WIN32_BIN (its programs) and
# CMDGEN_WIN32_WINE_TESTS (whether Wine and an X server run its tests here).
include_guard(GLOBAL)
include(ExternalProject)

# The tools are looked for on the PATH only, so that a tool hidden from it
# turns its part off.
find_program(CMDGEN_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++
             NO_CMAKE_SYSTEM_PATH)
find_program(CMDGEN_MINGW_WINDRES NAMES x86_64-w64-mingw32-windres NO_CMAKE_SYSTEM_PATH)
if(NOT CMDGEN_MINGW_CXX OR NOT CMDGEN_MINGW_WINDRES)
  cmdgen_part_unavailable("The Windows program"
                          "no MinGW-w64 cross compiler (scripts/deps/win32.txt)")
  return()
endif()

# The tools with which its tests run the programs under Wine and drive them
# through a virtual X server.
set(CMDGEN_WIN32_WINE_TESTS OFF)
if(CMDGEN_BUILD_TESTS)
  cmdgen_missing_tools(missing_tools wine wineboot wineserver Xvfb xdotool xclip xwininfo xprop
                       iconv flock jq)
  if(missing_tools)
    cmdgen_part_unavailable("The Windows program's tests"
                            "missing ${missing_tools} (scripts/deps/win32.txt)")
  else()
    set(CMDGEN_WIN32_WINE_TESTS ON)
  endif()
endif()

set(CMDGEN_WIN32_DIR ${CMAKE_BINARY_DIR}/win32)
set(CMDGEN_WIN32_BIN ${CMDGEN_WIN32_DIR}/bin)
# One Wine prefix for the build directory, made by the first test that needs it.
set(CMDGEN_WINE_PREFIX ${CMAKE_BINARY_DIR}/win32-wine)

ExternalProject_Add(cmdgen_win32
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMDGEN_WIN32_DIR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCMDGEN_BUILD_GUI=OFF
    -DCMDGEN_BUILD_TESTS=${CMDGEN_WIN32_WINE_TESTS}
    -DCMDGEN_WINE_PREFIX=${CMDGEN_WINE_PREFIX}
    -DCMDGEN_WARNINGS_AS_ERRORS=${CMDGEN_WARNINGS_AS_ERRORS}
    -DCMDGEN_REQUIRE_ALL=${CMDGEN_REQUIRE_ALL}
  # The sources live in this tree: let the inner build decide what changed.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CMDGEN_WIN32_BIN}/cmdgen.exe ${CMDGEN_WIN32_BIN}/cmdgen-cli.exe
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMDGEN_WIN32_BIN}/cmdgen.exe
                  ${CMDGEN_WIN32_BIN}/cmdgen-cli.exe ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
  USES_TERMINAL_BUILD ON)
