# The browser page, cmdgen.html, built with Emscripten as a build of this same
# source tree of its own (build/web), configured with Emscripten's toolchain
# file: there the root CMakeLists.txt builds only the engine and web/.
# Defines the target cmdgen_web, CMDGEN_WEB_BUILT (the page as the inner build
# makes it) and CMDGEN_WEB_PAGE (its copy beside the programs).
include_guard(GLOBAL)
include(ExternalProject)

# Looked for on the PATH only, so that a tool hidden from it turns the part off.
find_program(CMDGEN_EMCC emcc NO_CMAKE_SYSTEM_PATH)
find_program(CMDGEN_EM_CONFIG em-config NO_CMAKE_SYSTEM_PATH)
if(NOT CMDGEN_EMCC OR NOT CMDGEN_EM_CONFIG)
  cmdgen_part_unavailable("The browser page" "no Emscripten (scripts/deps/web.txt)")
  return()
endif()
execute_process(COMMAND ${CMDGEN_EM_CONFIG} EMSCRIPTEN_ROOT
                OUTPUT_VARIABLE cmdgen_emscripten_root OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE cmdgen_em_config_result)
set(cmdgen_em_toolchain ${cmdgen_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT cmdgen_em_config_result EQUAL 0 OR NOT EXISTS ${cmdgen_em_toolchain})
  cmdgen_part_unavailable("The browser page"
                          "Emscripten's CMake toolchain file is missing (${cmdgen_em_toolchain})")
  return()
endif()

set(CMDGEN_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(CMDGEN_WEB_BUILT ${CMDGEN_WEB_DIR}/bin/cmdgen.html)
set(CMDGEN_WEB_PAGE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/cmdgen.html)
# emcc runs its JavaScript tools with Node.js, which finds Debian's acorn only
# there when Node.js comes from another package source.
set(cmdgen_em_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

ExternalProject_Add(cmdgen_web
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMDGEN_WEB_DIR}
  CMAKE_COMMAND ${cmdgen_em_env} ${CMAKE_COMMAND}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${cmdgen_em_toolchain}
    -DCMAKE_BUILD_TYPE=Release
    # Built for size: every byte of the page is downloaded, and a run's time
    # in the page goes to the text area, not to the engine (docs/BENCHMARKS.md).
    # Linked as one program (-flto), which drops what no export reaches.
    "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -DNDEBUG -flto"
    -DCMDGEN_BUILD_GUI=OFF
    -DCMDGEN_BUILD_TESTS=OFF
    -DCMDGEN_BUILD_WIN32=OFF
    -DCMDGEN_BUILD_WEB=OFF
    -DCMDGEN_BUILD_FUZZERS=OFF
    -DCMDGEN_WARNINGS_AS_ERRORS=${CMDGEN_WARNINGS_AS_ERRORS}
    -DCMDGEN_REQUIRE_ALL=${CMDGEN_REQUIRE_ALL}
  BUILD_COMMAND ${cmdgen_em_env} ${CMAKE_COMMAND} --build <BINARY_DIR>
  # The sources live in this tree: let the inner build decide what changed.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CMDGEN_WEB_BUILT}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMDGEN_WEB_BUILT} ${CMDGEN_WEB_PAGE}
  USES_TERMINAL_BUILD ON)
