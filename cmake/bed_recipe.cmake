# The recipe of the music bed, GYRE_BED_RECIPE: a hash of the sources its sound is made of, so
# a copy kept in the cache by a build of other synthesis is made again.
file(GLOB GYRE_BED_RECIPE_FILES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/platform/synth*.cpp ${CMAKE_SOURCE_DIR}/src/platform/synth*.h
    ${CMAKE_SOURCE_DIR}/src/sound/synth*.cpp ${CMAKE_SOURCE_DIR}/src/sound/synth*.h)
set(bed_recipe "")
foreach(recipe_file ${GYRE_BED_RECIPE_FILES})
    file(SHA256 ${recipe_file} recipe_hash)
    string(APPEND bed_recipe ${recipe_hash})
endforeach()
string(SHA256 bed_recipe "${bed_recipe}")
string(SUBSTRING ${bed_recipe} 0 16 GYRE_BED_RECIPE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GYRE_BED_RECIPE_FILES})
