# Shared by the main build and the fuzz build: the third-party libraries, and the per-layer
# include folders.
get_filename_component(GRIPDUNK_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# A compiler cache, when one is installed, makes a second build of the same sources (a CI run
# after a local one, another clone) take seconds; scripts/test sets its base folder so clones
# in other places share it.
find_program(GRIPDUNK_CCACHE ccache)
if(GRIPDUNK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT EMSCRIPTEN)
  set(CMAKE_C_COMPILER_LAUNCHER "${GRIPDUNK_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${GRIPDUNK_CCACHE}")
endif()

if(EMSCRIPTEN)
  # The web build: the same targets, made from the libraries scripts/web builds.
  include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
else()
  # Bullet's CMake config carries broken include paths; pkg-config is reliable.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(fmt REQUIRED)
endif()
find_package(Threads REQUIRED)

# Each layer's target gets an include folder that holds only the source folders it may include
# (a symbolic link per folder), so "#include "game/..."" from the engine fails to compile.
# scripts/check-layers checks the same rules, and the third-party ones, on the sources.
set(GRIPDUNK_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")
function(gripdunk_include_root root folder)
  file(MAKE_DIRECTORY "${GRIPDUNK_INCLUDE_ROOTS}/${root}")
  file(CREATE_LINK "${GRIPDUNK_ROOT}/${folder}" "${GRIPDUNK_INCLUDE_ROOTS}/${root}/${folder}"
    SYMBOLIC COPY_ON_ERROR)
endfunction()
