# Checks the metainfo against the tree: each screenshot it names is in dist/screenshots as the
# PNG `make screenshots` took, of the width and height it claims, and the desktop entry it
# launches is named by the component's id and is there.
# cmake -DSOURCE=<source tree> -P metainfo_pictures.cmake
set(dist ${SOURCE}/dist)
file(READ ${dist}/io.github.gyre_game.gyre.metainfo.xml xml)

string(REGEX MATCH "<id>([^<]+)</id>" ignored "${xml}")
set(id "${CMAKE_MATCH_1}")
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]+)</launchable>" ignored "${xml}")
if(NOT CMAKE_MATCH_1 STREQUAL "${id}.desktop")
    message(SEND_ERROR "the component ${id} launches ${CMAKE_MATCH_1}, not ${id}.desktop")
endif()
if(NOT EXISTS ${dist}/${id}.desktop)
    message(SEND_ERROR "no desktop entry dist/${id}.desktop")
endif()

# A big-endian 32-bit number of the file's bytes, from `offset`.
function(png_number file offset out)
    file(READ ${file} hex OFFSET ${offset} LIMIT 4 HEX)
    math(EXPR n "0x${hex}")
    set(${out} ${n} PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "<image type=\"source\" width=\"[0-9]+\" height=\"[0-9]+\">[^<]+</image>"
       images "${xml}")
if(NOT images)
    message(SEND_ERROR "the metainfo names no screenshot")
endif()
foreach(image ${images})
    string(REGEX MATCH "width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/([^/<]+)</image>" ignored
           "${image}")
    set(w ${CMAKE_MATCH_1})
    set(h ${CMAKE_MATCH_2})
    set(png ${dist}/screenshots/${CMAKE_MATCH_3})
    if(NOT EXISTS ${png})
        message(SEND_ERROR "not in the tree: dist/screenshots/${CMAKE_MATCH_3} (make screenshots)")
        continue()
    endif()
    file(READ ${png} signature LIMIT 8 HEX)
    png_number(${png} 16 got_w)
    png_number(${png} 20 got_h)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT got_w EQUAL w OR NOT got_h EQUAL h)
        message(SEND_ERROR "${png} is not a ${w}x${h} PNG (${got_w}x${got_h})")
    endif()
endforeach()
