# What `cmake --install` puts under the prefix, which is also what the Debian package holds:
# the program, its artwork, the desktop's menu entry, icon and metadata, the manual page and
# the licence and changelog. Nothing installed names the prefix, so the tree can be moved.
install(TARGETS gyre RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gyre)
install(FILES dist/gyre.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/icon/gyre.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES dist/io.github.gyre_game.gyre.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in compressed, as Debian keeps them: at the highest
# level and with no time stamp, so the same sources give the same files.
find_program(GZIP gzip REQUIRED)
set(GYRE_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/compressed)
add_custom_command(OUTPUT ${GYRE_COMPRESSED}/gyre.6.gz ${GYRE_COMPRESSED}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GYRE_COMPRESSED}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/dist/gyre.6 > ${GYRE_COMPRESSED}/gyre.6.gz
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md > ${GYRE_COMPRESSED}/changelog.gz
    DEPENDS dist/gyre.6 CHANGELOG.md
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(gyre_compressed_docs ALL
    DEPENDS ${GYRE_COMPRESSED}/gyre.6.gz ${GYRE_COMPRESSED}/changelog.gz)
install(FILES ${GYRE_COMPRESSED}/gyre.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Debian's name for the file that holds a package's copyright and licence.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${GYRE_COMPRESSED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
