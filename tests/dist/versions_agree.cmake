# Checks that the changelog's newest entry, the metainfo's newest release and the manual page
# all name the version of CMake's project(), so a release cannot bump one and forget another.
# cmake -DVERSION=X.Y.Z -DSOURCE=<source tree> -P versions_agree.cmake
function(expect_version what file regex)
    file(STRINGS ${SOURCE}/${file} lines REGEX "${regex}")
    if(NOT lines)
        message(SEND_ERROR "${file}: no ${what} found")
        return()
    endif()
    list(GET lines 0 first)
    string(REGEX MATCH "${regex}" ignored "${first}")
    if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
        message(SEND_ERROR "${file}: the ${what} is ${CMAKE_MATCH_1}, the project is ${VERSION}")
    endif()
endfunction()

expect_version("newest entry" CHANGELOG.md "^## ([0-9]+\\.[0-9]+\\.[0-9]+)")
expect_version("newest release" dist/io.github.gyre_game.gyre.metainfo.xml
               "<release version=\"([^\"]+)\"")
expect_version("version in the title line" dist/gyre.6 "^\\.TH GYRE 6 [^ ]+ \"gyre ([^\"]+)\"")
expect_version("version in the title line" dist/gyre-boards.8
               "^\\.TH GYRE-BOARDS 8 [^ ]+ \"gyre-boards ([^\"]+)\"")
