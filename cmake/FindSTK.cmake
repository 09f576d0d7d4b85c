# Finds the Synthesis ToolKit (Debian: libstk-dev), which ships no pkg-config file.
# Defines the imported target STK::STK.
find_path(STK_INCLUDE_DIR NAMES Stk.h PATH_SUFFIXES stk)
find_library(STK_LIBRARY NAMES stk)
# Its version, STK_VERSION, from the name the library's file really has (libstk-4.6.2.so):
# STK's headers do not say it.
if(STK_LIBRARY)
    get_filename_component(stk_real "${STK_LIBRARY}" REALPATH)
    get_filename_component(stk_real_name "${stk_real}" NAME)
    if(stk_real_name MATCHES "stk-([0-9]+(\\.[0-9]+)*)\\.")
        set(STK_VERSION "${CMAKE_MATCH_1}")
    elseif(stk_real_name MATCHES "\\.so\\.([0-9]+(\\.[0-9]+)*)$")
        set(STK_VERSION "${CMAKE_MATCH_1}")
    endif()
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(STK REQUIRED_VARS STK_LIBRARY STK_INCLUDE_DIR
                                  VERSION_VAR STK_VERSION)
if(STK_FOUND AND NOT TARGET STK::STK)
    add_library(STK::STK UNKNOWN IMPORTED)
    set_target_properties(STK::STK PROPERTIES
        IMPORTED_LOCATION "${STK_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${STK_INCLUDE_DIR}")
endif()
mark_as_advanced(STK_INCLUDE_DIR STK_LIBRARY)
