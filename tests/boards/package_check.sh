#!/bin/sh
# Builds the gyre-boards Debian package with CPack, checks its fields and files, unpacks it into
# a scratch root and runs the service from there over SQLite, and has lintian look it over:
# any error fails, warnings are shown.
# package_check.sh BUILD_DIR VERSION LINTIAN
set -eu
build="$1"
version="$2"
lintian="$3"
scratch="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
server=""

cpack --config "$build/CPackBoardsConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/out/*.deb)"
echo "built $(basename "$deb")"
field() { dpkg-deb --field "$deb" "$1"; }
test "$(field Package)" = gyre-boards
test "$(field Version)" = "$version-1"
depends="$(field Depends)"
for p in libc6 libstdc++6 libcpp-httplib libsqlite3-0 libpqxx libssl3 libunistring2; do
    case "$depends" in
    *"$p"*) ;;
    *) echo "Depends lacks $p: $depends"; exit 1 ;;
    esac
done
dpkg-deb --contents "$deb" | awk '{print $6}' >"$scratch/contents"
for f in ./usr/sbin/gyre-boards ./lib/systemd/system/gyre-boards.service \
         ./etc/gyre-boards/gyre-boards.conf ./usr/share/man/man8/gyre-boards.8.gz \
         ./usr/share/doc/gyre-boards/copyright ./usr/share/doc/gyre-boards/changelog.gz \
         ./usr/share/doc/gyre-boards/changelog.Debian.gz ./usr/share/doc/gyre-boards/boards.md; do
    grep -qx "$f" "$scratch/contents" || { echo "not in the package: $f"; exit 1; }
done
grep -q '^\./usr/games/\|^\./usr/share/gyre/' "$scratch/contents" &&
    { echo "the game's files in the service's package"; exit 1; }
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/gyre-boards/gyre-boards.conf
# The unit runs as a user of its own, in a state directory, sandboxed.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./lib/systemd/system/gyre-boards.service >"$scratch/unit"
for line in DynamicUser=yes StateDirectory=gyre-boards ProtectSystem=strict NoNewPrivileges=yes \
            "ExecStart=/usr/sbin/gyre-boards --config /etc/gyre-boards/gyre-boards.conf"; do
    grep -qx "$line" "$scratch/unit" || { echo "the unit lacks $line"; exit 1; }
done

root="$scratch/root"
dpkg -x "$deb" "$root"
program="$root/usr/sbin/gyre-boards"
test "$("$program" --version)" = "gyre-boards $version"
# The packaged configuration, pointed at the scratch folder, starts the service.
sed "s|/var/lib/gyre-boards|$scratch|; s|127.0.0.1:8080|127.0.0.1:0|" \
    "$root/etc/gyre-boards/gyre-boards.conf" >"$scratch/conf"
"$program" --config "$scratch/conf" >"$scratch/started" 2>"$scratch/errors" &
server=$!
for _ in $(seq 100); do grep -q listening "$scratch/started" && break; sleep 0.1; done
grep -q "listening on 127.0.0.1:" "$scratch/started" || { cat "$scratch/errors"; exit 1; }
kill "$server"
wait "$server"
test -s "$scratch/boards.db"

"$lintian" --fail-on error --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
    { echo "lintian finds errors:"; cat "$scratch/lintian.log"; exit 1; }
echo "lintian finds no errors; what it says:"
cat "$scratch/lintian.log"
