# What `cmake --install` puts under the prefix, which is also what the Debian package holds:
# the program, its artwork, the desktop's menu entry, icons and metadata, the manual page and
# the copyright and changelog. Nothing installed names the prefix, so the tree can be moved.
#
# The artwork goes to the data folder, which Debian's games layout makes share/games
# (-DCMAKE_INSTALL_DATADIR=share/games); the desktop looks for its own files under share/
# whatever that folder is, so they go to CMAKE_INSTALL_DATAROOTDIR.
set(GYRE_APP_ID io.github.gyre_game.gyre)
install(TARGETS gyre RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gyre)
install(FILES dist/${GYRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES dist/${GYRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES assets/icon/gyre.svg RENAME ${GYRE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

# The icon at the sizes menus and software centres show, rendered from the SVG as it is built.
set(GYRE_ICON_SIZES 48 64 128 256)
set(GYRE_ICONS ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(GYRE_ICON_FILES)
foreach(size ${GYRE_ICON_SIZES})
    set(png ${GYRE_ICONS}/${size}x${size}/${GYRE_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${GYRE_ICONS}/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
                --output ${png} ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/gyre.svg
        DEPENDS assets/icon/gyre.svg
        COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND GYRE_ICON_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(gyre_icons ALL DEPENDS ${GYRE_ICON_FILES})

# The manual page and the changelog go in compressed, as Debian keeps them: at the highest
# level and with no time stamp, so the same sources give the same files.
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
# Debian's machine-readable copyright file, which names the licence of every file.
install(FILES dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${GYRE_COMPRESSED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
