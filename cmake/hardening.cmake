# The hardening that Debian builds its packages with (dpkg-buildflags): bounds
# checks in the C library's string and memory functions, stack protectors, and
# the relocations made read-only before the program starts. Position-
# independent executables are the compiler's default already. Fortify needs
# the optimiser, so it is left out of unoptimised builds.
include_guard(GLOBAL)

add_compile_options(
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE$<SEMICOLON>-D_FORTIFY_SOURCE=2>
  -fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
