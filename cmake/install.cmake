# Install rules and the Debian package. The layout is a Linux game's: the executable in
# <prefix>/games (Debian's games directory, on every user's PATH), its content in
# <prefix>/share/gripdunk, which the executable finds as ../share/gripdunk from its own folder,
# and the desktop's files (menu entry, icons, AppStream metadata, manual page) under share/.
#   cmake --install build/release --prefix ~/.local      # or: scripts/package, for a .deb
include(GNUInstallDirs)

set(GRIPDUNK_INSTALL_BINDIR "games" CACHE STRING
  "Folder of the executable under the prefix; one level deep, beside share/ (games or bin)")
if(GRIPDUNK_INSTALL_BINDIR MATCHES "/" OR GRIPDUNK_INSTALL_BINDIR STREQUAL "" OR GRIPDUNK_INSTALL_BINDIR MATCHES "^\\.")
  message(FATAL_ERROR "GRIPDUNK_INSTALL_BINDIR must be one folder under the prefix (games or bin), not "
    "\"${GRIPDUNK_INSTALL_BINDIR}\": the game finds its content at ../share/gripdunk from there")
endif()
option(GRIPDUNK_LINK_SYSTEM_FONT
  "Install the UI font as a link to the system's fonts-dejavu-core (packages) instead of a copy" OFF)

install(TARGETS gripdunk RUNTIME DESTINATION "${GRIPDUNK_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION share/gripdunk)

# The UI font goes into the content, so the installed game needs no lookup of system folders.
find_file(GRIPDUNK_FONT_FILE DejaVuSans.ttf
  PATHS /usr/share/fonts /usr/local/share/fonts
  PATH_SUFFIXES truetype/dejavu dejavu TTF truetype
  NO_DEFAULT_PATH
  DOC "The UI font installed with the game (fonts-dejavu-core)")
if(GRIPDUNK_FONT_FILE)
  if(GRIPDUNK_LINK_SYSTEM_FONT)
    # Debian's way: one copy of a font on the system, owned by its package (a dependency).
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/dist")
    file(CREATE_LINK "${GRIPDUNK_FONT_FILE}" "${CMAKE_BINARY_DIR}/dist/DejaVuSans.ttf" SYMBOLIC)
    install(FILES "${CMAKE_BINARY_DIR}/dist/DejaVuSans.ttf" DESTINATION share/gripdunk/fonts)
  else()
    file(REAL_PATH "${GRIPDUNK_FONT_FILE}" font_real)
    install(FILES "${font_real}" DESTINATION share/gripdunk/fonts RENAME DejaVuSans.ttf)
  endif()
else()
  message(WARNING "DejaVuSans.ttf not found (install fonts-dejavu-core): the installed game will look "
    "for it among the system's font folders at run time")
endif()

install(FILES "${CMAKE_SOURCE_DIR}/dist/io.gripdunk.gripdunk.desktop" DESTINATION share/applications)
configure_file("${CMAKE_SOURCE_DIR}/dist/io.gripdunk.gripdunk.metainfo.xml.in"
  "${CMAKE_BINARY_DIR}/dist/io.gripdunk.gripdunk.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/io.gripdunk.gripdunk.metainfo.xml" DESTINATION share/metainfo)
# Made by tools/make_icon.py, which also draws the window's own icon (content/icon.png).
foreach(size 16 24 32 48 64 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/dist/icons/gripdunk-${size}.png"
    DESTINATION "share/icons/hicolor/${size}x${size}/apps" RENAME gripdunk.png)
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/README.md" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The manual page, written from the built game's --help so the two never disagree.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/dist/gripdunk.6.gz"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/make_manpage.py" $<TARGET_FILE:gripdunk>
    "${PROJECT_VERSION}" "${CMAKE_BINARY_DIR}/dist/gripdunk.6.gz"
  DEPENDS gripdunk "${CMAKE_SOURCE_DIR}/tools/make_manpage.py"
  COMMENT "Writing the manual page from gripdunk --help")
add_custom_target(manpage ALL DEPENDS "${CMAKE_BINARY_DIR}/dist/gripdunk.6.gz")
install(FILES "${CMAKE_BINARY_DIR}/dist/gripdunk.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

# cpack -G DEB in a build folder (scripts/package uses the package preset).
set(CPACK_PACKAGE_NAME gripdunk)
set(CPACK_PACKAGE_VENDOR "gripdunk developers")
set(CPACK_PACKAGE_CONTACT "gripdunk developers <gripdunk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "climbing ragdoll basketball game")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D physics game: steer a ragdoll by touch or mouse,\
 climb from hold to hold, take the ball and dunk it before the opponent does.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links come from dpkg-shlibdeps; what it opens at run time is
# named: SDL loads libEGL.so.1 itself when it makes the GL ES context, so no linked symbol
# tells dpkg-shlibdeps about it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1")
if(GRIPDUNK_LINK_SYSTEM_FONT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_GENERATOR DEB)
include(CPack)
