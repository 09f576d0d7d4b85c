# Run by CPack on the staged tree of gyre-boards: the configuration and the systemd unit go
# where Debian keeps them, /etc and /lib, not under /usr.
set(top "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(root "${top}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${top}/lib")
file(RENAME "${root}/etc" "${top}/etc")
file(RENAME "${root}/lib/systemd" "${top}/lib/systemd")
file(REMOVE_RECURSE "${root}/lib")
