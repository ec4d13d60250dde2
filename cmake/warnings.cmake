# The compiler warnings of every target of the project, in one place: the
# native build, the cross-compiled Windows program and the fuzz targets.
option(CMDGEN_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

set(CMDGEN_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(CMDGEN_WARNINGS_AS_ERRORS)
  list(APPEND CMDGEN_WARNING_FLAGS -Werror)
endif()

# Linked privately by every target of the project's own sources.
add_library(cmdgen_warnings INTERFACE)
target_compile_options(cmdgen_warnings INTERFACE ${CMDGEN_WARNING_FLAGS})
