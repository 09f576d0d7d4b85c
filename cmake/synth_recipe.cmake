# The recipe of the synthesised sounds and music bed, GYRE_SYNTH_RECIPE: a hash of the sources
# they are made of and of the Synthesis ToolKit's version, so a copy kept in the cache by a
# build of other synthesis is made again.
file(GLOB GYRE_SYNTH_RECIPE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/sound/synth*.cpp ${CMAKE_SOURCE_DIR}/src/sound/synth*.h)
set(synth_recipe "")
foreach(recipe_file ${GYRE_SYNTH_RECIPE_FILES})
    file(SHA256 ${recipe_file} recipe_hash)
    string(APPEND synth_recipe ${recipe_hash})
endforeach()
# The Synthesis ToolKit they are made with too: its version where it is known, else the
# library's own bytes (a static one built for the page).
if(STK_VERSION)
    string(APPEND synth_recipe "stk ${STK_VERSION}")
elseif(STK_LIBRARY AND EXISTS "${STK_LIBRARY}")
    file(SHA256 "${STK_LIBRARY}" stk_hash)
    string(APPEND synth_recipe "stk ${stk_hash}")
endif()
string(SHA256 synth_recipe "${synth_recipe}")
string(SUBSTRING ${synth_recipe} 0 16 GYRE_SYNTH_RECIPE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GYRE_SYNTH_RECIPE_FILES})
