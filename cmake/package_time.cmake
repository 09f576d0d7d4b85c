# Read by CPack before it packs: the time stamps of the package are the release's unless the
# build set SOURCE_DATE_EPOCH, so two packages of the same sources are the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GYRE_RELEASE_EPOCH}")
endif()
