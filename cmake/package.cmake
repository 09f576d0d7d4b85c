# `make package`: a Debian package of the installed tree, built by CPack. Its dependencies are
# worked out from the shared libraries the program links (dpkg-shlibdeps), plus the font the
# score and title are drawn in, which the program finds through fontconfig at run time.
set(GYRE_PACKAGE_MAINTAINER "The Gyre developers <gyre-game@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package: a name and a mail address")

set(CPACK_GENERATOR DEB)
# The game alone: the service is the `boards` component, packed by a configuration of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};gyre;Unspecified;/")
set(CPACK_PACKAGE_NAME gyre)
set(CPACK_PACKAGE_VENDOR "The Gyre developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade survival game on an orbit around a rhythmic sphere")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GYRE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://gyre-game.github.io/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your marker runs on a circle around a great sphere, which fires rhythmic
patterns of projectiles paced by drum and bass and white flashes: rings and
aimed walls, spiralling petals, arrows closing in from beyond the orbit and
drifting emitters that fire sideways. Steer through the gaps with the arrow
keys or the mouse; a run ends at the first hit, and the score is the number
of whole seconds survived.")
# Directories as Debian wants them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's own changelog entry for the package is dated as the changelog's newest version.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md GYRE_NEWEST REGEX "^## " LIMIT_COUNT 1)
if(NOT GYRE_NEWEST MATCHES "^## ${PROJECT_VERSION} - ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "CHANGELOG.md does not open with '## ${PROJECT_VERSION} - YYYY-MM-DD'")
endif()
execute_process(COMMAND date -R -u -d ${CMAKE_MATCH_1}
    OUTPUT_VARIABLE CPACK_GYRE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The same sources give the same package to the byte: every time stamp in it is the release's,
# unless the build gives SOURCE_DATE_EPOCH itself, as Debian's tools do.
execute_process(COMMAND date -u -d ${CMAKE_MATCH_1} +%s
    OUTPUT_VARIABLE CPACK_GYRE_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_time.cmake)
set(CPACK_GYRE_ASSETS_FROM_PROGRAM "${GYRE_ASSETS_FROM_PROGRAM}")
set(CPACK_GYRE_DATADIR "${CMAKE_INSTALL_DATADIR}")
set(CPACK_GYRE_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(CPACK_GYRE_DOCDIR "${CMAKE_INSTALL_DOCDIR}")
find_program(GZIP gzip REQUIRED)
set(CPACK_GYRE_GZIP "${GZIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian_layout.cmake)
include(CPack)
