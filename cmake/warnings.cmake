# The warnings our own code builds with, shared by the main build and the fuzz build. The
# third-party headers come in as system includes (imported targets, /usr/include), so none of
# this reaches them. docs/engine.md ("Warnings") says why these and not others.
option(GRIPDUNK_WERROR "Stop the build on a warning (on in the presets scripts/test builds)" OFF)

# Clang's -Wconversion takes in the sign conversions, which GCC's leaves out for C++: every int
# index into a container would need a cast, and they find nothing the others miss. Said for GCC
# too, so that clang-tidy reading a GCC build's commands (scripts/check-format --naming) agrees.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
if(GRIPDUNK_WERROR)
  add_compile_options(-Werror)
endif()
