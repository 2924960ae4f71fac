# `cpack` in a build folder makes the Debian package quorvel_<version>_<arch>.deb of what
# `cmake --install` puts under /usr. Its dependencies are read from the shared libraries the
# installed program links (dpkg-shlibdeps); binaries are stripped. Make it from the release
# preset: a sanitizer build works too, but then depends on the sanitizer runtimes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "The Quorvel developers <packages@quorvel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "block puzzle: merge colour chains and build robots")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer, libmpg123, SDL_ttf and fontconfig are opened by the program when the sound starts
# and the first text is drawn, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, libmpg123-0, libsdl2-ttf-2.0-0, libfontconfig1")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvel.example.org")
set(CPACK_PACKAGE_DESCRIPTION "Quorvel is a single-player block puzzle on a 6 x 6 board. Drop shapes from a
tray of three, merge chains of one colour into super blocks, and turn chains
of super blocks into robots with a torch block. Games are kept after every
move; robots fill a catalog and the best games a ranking. Japanese texts.")
# The package's files are the project's only; nothing of the tests or benchmarks.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
