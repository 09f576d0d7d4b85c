# The web build: the same sources through emscripten, against the libraries that
# cmake/web/build-deps.sh builds from Debian's sources (GYRE_WEB_DEPS: its prefix). It makes
# the page (build/web: index.html, gyre.js, gyre.wasm, gyre.data) and the headless runner for
# node (gyre-node.js), which plays and traces exactly as the desktop program does.
set(GYRE_WEB_DEPS "" CACHE PATH "Where the web build's libraries are installed (build-deps.sh)")
set(GYRE_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
if(NOT EXISTS "${GYRE_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "GYRE_WEB_DEPS must name the prefix cmake/web/build-deps.sh built")
endif()

set(deps "${GYRE_WEB_DEPS}")
add_library(gyre_web_libs INTERFACE)
target_include_directories(gyre_web_libs SYSTEM INTERFACE
    "${deps}/include/SDL2" "${deps}/include" "${deps}/include/stk")
# The order a static link needs: each before what it uses.
target_link_libraries(gyre_web_libs INTERFACE
    "${deps}/lib/libSDL2_ttf.a" "${deps}/lib/libfreetype.a" "${deps}/lib/libSDL2_image.a"
    "${deps}/lib/libSDL2_mixer.a" "${deps}/lib/libSDL2.a" "${deps}/lib/libstk.a")

file(GLOB GYRE_SOUND_SOURCES CONFIGURE_DEPENDS src/sound/*.cpp)
add_library(gyre_sound STATIC ${GYRE_SOUND_SOURCES})
target_link_libraries(gyre_sound PUBLIC gyre_sim gyre_web_libs)

file(GLOB GYRE_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(gyre_platform STATIC ${GYRE_PLATFORM_SOURCES})
target_link_libraries(gyre_platform PUBLIC gyre_sound gyre_web_libs)
# The page's files lie at /assets in its own file system.
target_compile_definitions(gyre_platform PRIVATE GYRE_ASSETS_FROM_PROGRAM="assets")

file(GLOB GYRE_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER GYRE_APP_SOURCES EXCLUDE REGEX "sanitizer_options\\.cpp$")
add_library(gyre_app OBJECT ${GYRE_APP_SOURCES})
target_link_libraries(gyre_app PUBLIC gyre_platform)
target_compile_definitions(gyre_app PRIVATE GYRE_VERSION="${PROJECT_VERSION}"
                                            GYRE_COPYRIGHT="${GYRE_COPYRIGHT}")

set(GYRE_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -fexceptions -sEXPORTED_RUNTIME_METHODS=FS,callMain)

# The page: its assets and the font packed into gyre.data, its settings, replays and history
# in the browser's IndexedDB under /data (web/gyre-page.js mounts and stores it).
file(GLOB_RECURSE GYRE_ASSET_FILES CONFIGURE_DEPENDS assets/*)
set(GYRE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "The bold face the page ships (Debian: fonts-dejavu-core)")
add_executable(gyre $<TARGET_OBJECTS:gyre_app>)
target_link_libraries(gyre PRIVATE gyre_app)
set_target_properties(gyre PROPERTIES OUTPUT_NAME gyre SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${GYRE_WEB_OUT}")
target_link_options(gyre PRIVATE ${GYRE_WEB_LINK} -sENVIRONMENT=web -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # What SDL's own audio code calls of emscripten's library, which its port would pull in.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${GYRE_WEB_FONT}@/assets/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET gyre APPEND PROPERTY LINK_DEPENDS ${GYRE_ASSET_FILES} ${GYRE_WEB_FONT})

# The headless runner for node: real files through node's own file system. Its WebAssembly
# is read and compiled at once: a node with fetch of its own would try to fetch the file.
add_executable(gyre_node $<TARGET_OBJECTS:gyre_app>)
target_link_libraries(gyre_node PRIVATE gyre_app)
set_target_properties(gyre_node PROPERTIES OUTPUT_NAME gyre-node SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
target_link_options(gyre_node PRIVATE ${GYRE_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)

# The web worker beside the page: the simulation, for the demos' copies, and the synthesiser,
# for the music bed.
file(GLOB GYRE_SYNTH_SOURCES CONFIGURE_DEPENDS src/sound/synth*.cpp)
add_executable(gyre_lead src/platform/web_worker_entry.cpp ${GYRE_SYNTH_SOURCES})
target_link_libraries(gyre_lead PRIVATE gyre_sim)
target_include_directories(gyre_lead SYSTEM PRIVATE "${deps}/include" "${deps}/include/stk")
target_link_libraries(gyre_lead PRIVATE "${deps}/lib/libstk.a")
target_compile_definitions(gyre_lead PRIVATE GYRE_WEB_WORKER)
set_target_properties(gyre_lead PROPERTIES OUTPUT_NAME gyre-worker SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${GYRE_WEB_OUT}")
target_link_options(gyre_lead PRIVATE -sBUILD_AS_WORKER=1 -sENVIRONMENT=worker
    -sALLOW_MEMORY_GROWTH=1 -fexceptions -sEXPORTED_FUNCTIONS=_gyre_demo_copy,_gyre_make_bed)

# The page's own files beside the program's.
set(GYRE_WEB_PAGE_FILES index.html gyre-page.js)
foreach(f ${GYRE_WEB_PAGE_FILES})
    add_custom_command(OUTPUT "${GYRE_WEB_OUT}/${f}"
        COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${GYRE_WEB_OUT}/${f}"
        DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}")
    list(APPEND GYRE_WEB_PAGE_OUTPUTS "${GYRE_WEB_OUT}/${f}")
endforeach()
add_custom_target(gyre_page ALL DEPENDS ${GYRE_WEB_PAGE_OUTPUTS})
