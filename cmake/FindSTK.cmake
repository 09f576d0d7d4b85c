# Finds the Synthesis ToolKit (Debian: libstk-dev), which ships no pkg-config file.
# Defines the imported target STK::STK.
find_path(STK_INCLUDE_DIR NAMES Stk.h PATH_SUFFIXES stk)
find_library(STK_LIBRARY NAMES stk)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(STK REQUIRED_VARS STK_LIBRARY STK_INCLUDE_DIR)
if(STK_FOUND AND NOT TARGET STK::STK)
    add_library(STK::STK UNKNOWN IMPORTED)
    set_target_properties(STK::STK PROPERTIES
        IMPORTED_LOCATION "${STK_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${STK_INCLUDE_DIR}")
endif()
mark_as_advanced(STK_INCLUDE_DIR STK_LIBRARY)
