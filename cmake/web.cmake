# The web build's libraries, under the targets the native build finds through pkg-config and
# CMake packages. GRIPDUNK_WEB_DEPS is the prefix scripts/web builds SDL2, Bullet, FreeType and
# GoogleTest into (from Debian's sources); glm, nlohmann-json, fmt and stb are Debian's headers,
# linked into its include folder.
if(NOT GRIPDUNK_WEB_DEPS OR NOT EXISTS "${GRIPDUNK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "GRIPDUNK_WEB_DEPS must name the libraries scripts/web builds (run scripts/web)")
endif()
set(_deps "${GRIPDUNK_WEB_DEPS}")

function(gripdunk_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

# SDL built outside emscripten's own ports calls these runtime helpers, which the link leaves out
# unless asked (a file, so no shell or build tool sees the dollar signs).
file(WRITE "${CMAKE_BINARY_DIR}/sdl_runtime_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
gripdunk_web_target(PkgConfig::SDL2 INCLUDES "${_deps}/include;${_deps}/include/SDL2" LIBS "${_deps}/lib/libSDL2.a"
  OPTIONS "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_runtime_funcs.json")
gripdunk_web_target(PkgConfig::BULLET INCLUDES "${_deps}/include/bullet"
  LIBS "${_deps}/lib/libBulletDynamics.a;${_deps}/lib/libBulletCollision.a;${_deps}/lib/libLinearMath.a")
gripdunk_web_target(PkgConfig::FREETYPE INCLUDES "${_deps}/include/freetype2" LIBS "${_deps}/lib/libfreetype.a")
# WebGL 2 is OpenGL ES 3.0.
gripdunk_web_target(PkgConfig::GLES OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2;SHELL:-s MAX_WEBGL_VERSION=2")
gripdunk_web_target(nlohmann_json::nlohmann_json INCLUDES "${_deps}/include")
# Debian's fmt is a shared library built for the host: the web build uses it header-only.
gripdunk_web_target(fmt::fmt INCLUDES "${_deps}/include" DEFINES "FMT_HEADER_ONLY=1")
gripdunk_web_target(GTest::gtest INCLUDES "${_deps}/include" LIBS "${_deps}/lib/libgtest.a")
gripdunk_web_target(GTest::gmock INCLUDES "${_deps}/include" LIBS "${_deps}/lib/libgmock.a;GTest::gtest")
gripdunk_web_target(GTest::gtest_main LIBS "${_deps}/lib/libgtest_main.a;GTest::gtest")
set(GTest_FOUND TRUE)

# The glm headers sit beside the others (the sysroot hides /usr/include).
include_directories(SYSTEM "${_deps}/include")
# Without wasm exceptions a throw aborts the program; the game's content errors are exceptions.
add_compile_options(-fwasm-exceptions)
# Its libc++ has only the Coroutines TS header (engine/core/routine.h), which clang 14 calls
# deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
