# The leaderboard service: gyre_sim for the game's own rules, plus HTTP and storage; no SDL.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(GYRE_CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(GYRE_HTTP REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(GYRE_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(GYRE_PQXX REQUIRED IMPORTED_TARGET libpqxx)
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
                      PkgConfig::GYRE_SQLITE PkgConfig::GYRE_PQXX CLI11::CLI11)
target_compile_definitions(gyre_boards_lib PRIVATE GYRE_VERSION="${PROJECT_VERSION}")

add_executable(gyre-boards src/boards/main.cpp)
target_link_libraries(gyre-boards PRIVATE gyre_boards_lib)
set_target_properties(gyre-boards PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
