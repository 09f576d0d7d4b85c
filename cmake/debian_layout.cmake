# Run by CPack on the staged tree before it is packed: the Debian package's own layout.
# Debian keeps games in /usr/games, and a package's own changelog entry beside the upstream one.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

# The program finds its artwork by a path relative to itself; the move must keep it true.
file(RELATIVE_PATH from_games "${CPACK_PACKAGING_INSTALL_PREFIX}/games"
    "${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_GYRE_DATADIR}/gyre")
if(NOT from_games STREQUAL CPACK_GYRE_ASSETS_FROM_PROGRAM)
    message(FATAL_ERROR "from /usr/games the artwork is at ${from_games}, but the program "
                        "looks in ${CPACK_GYRE_ASSETS_FROM_PROGRAM}")
endif()
# A build that installs the program there already (-DCMAKE_INSTALL_BINDIR=games) needs no move.
if(NOT CPACK_GYRE_BINDIR STREQUAL "games")
    file(MAKE_DIRECTORY "${root}/games")
    file(RENAME "${root}/${CPACK_GYRE_BINDIR}/gyre" "${root}/games/gyre")
    file(GLOB left "${root}/${CPACK_GYRE_BINDIR}/*")
    if(left)
        message(FATAL_ERROR "more than the program in ${CPACK_GYRE_BINDIR}: ${left}")
    endif()
    file(REMOVE_RECURSE "${root}/${CPACK_GYRE_BINDIR}")
endif()

set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(doc "${root}/${CPACK_GYRE_DOCDIR}")
file(WRITE "${doc}/changelog.Debian"
"${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium

  * Gyre ${CPACK_PACKAGE_VERSION}, packaged with CPack; what it brings is in changelog.gz.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${CPACK_GYRE_RELEASE_DATE}
")
execute_process(COMMAND "${CPACK_GYRE_GZIP}" -9 -n -f "${doc}/changelog.Debian"
    COMMAND_ERROR_IS_FATAL ANY)
