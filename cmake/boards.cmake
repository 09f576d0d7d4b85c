# The leaderboard service: gyre_sim for the game's own rules, plus HTTP and storage; no SDL.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(GYRE_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(GYRE_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(GYRE_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(GYRE_PQXX REQUIRED IMPORTED_TARGET libpqxx)
pkg_check_modules(GYRE_ZLIB REQUIRED IMPORTED_TARGET zlib)
find_library(GYRE_UNISTRING NAMES unistring REQUIRED)
find_path(GYRE_UNISTRING_INCLUDE NAMES uninorm.h REQUIRED)

# What reads and judges what clients send, with no network and no database: the fuzz targets
# and the unit tests link it alone.
add_library(gyre_boards_core STATIC
    src/boards/ids.cpp src/boards/names.cpp src/boards/periods.cpp src/boards/requests.cpp
    src/boards/verify.cpp)
target_include_directories(gyre_boards_core PRIVATE ${GYRE_UNISTRING_INCLUDE})
target_link_libraries(gyre_boards_core PUBLIC gyre_sim nlohmann_json::nlohmann_json
                      PkgConfig::GYRE_CRYPTO ${GYRE_UNISTRING})

file(GLOB GYRE_BOARDS_SOURCES CONFIGURE_DEPENDS src/boards/*.cpp)
list(FILTER GYRE_BOARDS_SOURCES EXCLUDE REGEX
     "/(ids|names|periods|requests|verify|main)\\.cpp$")
add_library(gyre_boards_lib STATIC ${GYRE_BOARDS_SOURCES})
target_link_libraries(gyre_boards_lib PUBLIC gyre_boards_core PkgConfig::GYRE_HTTP
                      PkgConfig::GYRE_SQLITE PkgConfig::GYRE_PQXX PkgConfig::GYRE_ZLIB
                      CLI11::CLI11)
target_compile_definitions(gyre_boards_lib PRIVATE GYRE_VERSION="${PROJECT_VERSION}")
# The board page's icon is the game's own, built into the program.
set(GYRE_BOARDS_ICON_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/gyre.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GYRE_BOARDS_ICON_SOURCE})
file(READ ${GYRE_BOARDS_ICON_SOURCE} GYRE_BOARDS_ICON)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/boards_generated/boards/icon.h
     CONTENT "#pragma once\n// The game's icon (assets/icon/gyre.svg), as the board page's.\nnamespace gyre::boards {\n/// The icon's SVG text.\ninline constexpr const char* board_icon_svg = R\"svg(@GYRE_BOARDS_ICON@)svg\";\n} // namespace gyre::boards\n"
     @ONLY)
target_include_directories(gyre_boards_lib PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/boards_generated)

add_executable(gyre-boards src/boards/main.cpp)
target_link_libraries(gyre-boards PRIVATE gyre_boards_lib)
set_target_properties(gyre-boards PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

# Installed as the `boards` component, which the second Debian package holds: the program in
# sbin, its systemd unit, its default configuration, its manual page, its documentation.
# Paths are relative to the prefix; the package moves etc/ and lib/ to the root.
include(GNUInstallDirs)
install(TARGETS gyre-boards RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT boards)
install(FILES dist/gyre-boards.service DESTINATION lib/systemd/system COMPONENT boards)
install(FILES dist/gyre-boards.conf DESTINATION etc/gyre-boards COMPONENT boards)
find_program(GZIP gzip REQUIRED)
set(GYRE_BOARDS_COMPRESSED ${CMAKE_CURRENT_BINARY_DIR}/compressed-boards)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md GYRE_BOARDS_NEWEST REGEX "^## "
     LIMIT_COUNT 1)
string(REGEX REPLACE "^## [^ ]+ - " "" GYRE_BOARDS_DAY "${GYRE_BOARDS_NEWEST}")
execute_process(COMMAND date -R -u -d ${GYRE_BOARDS_DAY}
    OUTPUT_VARIABLE GYRE_BOARDS_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(GYRE_PACKAGE_MAINTAINER "The Gyre developers <gyre-game@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package: a name and a mail address")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/boards-changelog.Debian
"gyre-boards (${PROJECT_VERSION}-1) unstable; urgency=medium

  * Gyre's leaderboard service ${PROJECT_VERSION}, packaged with CPack; what it brings is in
    changelog.gz.

 -- ${GYRE_PACKAGE_MAINTAINER}  ${GYRE_BOARDS_RELEASE_DATE}
")
add_custom_command(
    OUTPUT ${GYRE_BOARDS_COMPRESSED}/gyre-boards.8.gz ${GYRE_BOARDS_COMPRESSED}/changelog.gz
           ${GYRE_BOARDS_COMPRESSED}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GYRE_BOARDS_COMPRESSED}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/dist/gyre-boards.8
            > ${GYRE_BOARDS_COMPRESSED}/gyre-boards.8.gz
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md
            > ${GYRE_BOARDS_COMPRESSED}/changelog.gz
    COMMAND ${GZIP} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/boards-changelog.Debian
            > ${GYRE_BOARDS_COMPRESSED}/changelog.Debian.gz
    DEPENDS dist/gyre-boards.8 CHANGELOG.md
    COMMENT "Compressing the service's manual page and changelogs")
add_custom_target(gyre_boards_compressed_docs ALL DEPENDS
    ${GYRE_BOARDS_COMPRESSED}/gyre-boards.8.gz ${GYRE_BOARDS_COMPRESSED}/changelog.gz
    ${GYRE_BOARDS_COMPRESSED}/changelog.Debian.gz)
install(FILES ${GYRE_BOARDS_COMPRESSED}/gyre-boards.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
        COMPONENT boards)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gyre-boards RENAME copyright
        COMPONENT boards)
install(FILES docs/boards.md ${GYRE_BOARDS_COMPRESSED}/changelog.gz
              ${GYRE_BOARDS_COMPRESSED}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gyre-boards COMPONENT boards)

# `make package`'s second package, gyre-boards, from a CPack configuration of its own.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/CPackBoardsConfig.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/CPackBoardsConfig.cmake @ONLY)
add_custom_target(package_boards
    COMMAND cpack --config ${CMAKE_CURRENT_BINARY_DIR}/CPackBoardsConfig.cmake
    DEPENDS gyre-boards gyre_boards_compressed_docs
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Packing gyre-boards")
