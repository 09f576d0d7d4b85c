#!/bin/sh
# Builds the Debian package of the build with CPack, twice, and checks that the two are the
# same bytes; checks its fields and files, unpacks it into a scratch root and runs the game
# from there headless and offscreen, and has lintian look it over: any error fails, warnings
# are shown.
# package_check.sh BUILD_DIR VERSION LINTIAN (the package's version is VERSION-1)
set -eu
build="$1"
version="$2"
lintian="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/out/*.deb)"
echo "built $(basename "$deb")"
# A second package of the same build, made a while later: the same bytes.
sleep 1
env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$scratch/again" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
cmp "$deb" "$scratch/again/$(basename "$deb")" ||
    { echo "two packages of the same build differ"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
test "$(field Package)" = gyre
test "$(field Version)" = "$version-1"
test "$(field Section)" = games
test "$(field Homepage)" = "https://gyre-game.github.io/"
# The libraries come from the program's own links; the font is named by hand.
depends="$(field Depends)"
for p in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
         libsdl2-ttf-2.0-0 libstk-4 libfontconfig1 fonts-dejavu-core; do
    case "$depends" in
    *"$p"*) ;;
    *) echo "Depends lacks $p: $depends"; exit 1 ;;
    esac
done

dpkg-deb --contents "$deb" | awk '{print $6}' >"$scratch/contents"
# Debian keeps games in /usr/games.
grep -q '^\./usr/bin/' "$scratch/contents" && { echo "a game in /usr/bin"; exit 1; }
id=io.github.gyre_game.gyre
for f in ./usr/games/gyre ./usr/share/gyre/art/spr_player.svg ./usr/share/gyre/icon/gyre.svg \
         ./usr/share/applications/$id.desktop ./usr/share/icons/hicolor/scalable/apps/$id.svg \
         ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
         ./usr/share/metainfo/$id.metainfo.xml \
         ./usr/share/man/man6/gyre.6.gz ./usr/share/doc/gyre/copyright \
         ./usr/share/doc/gyre/changelog.gz ./usr/share/doc/gyre/changelog.Debian.gz; do
    grep -qx "$f" "$scratch/contents" || { echo "not in the package: $f"; exit 1; }
done

root="$scratch/root"
dpkg -x "$deb" "$root"
game="$root/usr/games/gyre"
cd "$scratch"
test "$("$game" --version | head -n 1)" = "gyre $version"
printf '2 click play_button\n60 key left down\n90 key left up\n' >in.txt
"$game" --headless --steps 300 --seed 3 --input in.txt --trace trace.jsonl --data-dir data
test "$(wc -l <trace.jsonl)" -eq 300
tail -n 1 trace.jsonl | grep -q '"step":300'
# Offscreen drawing needs the artwork: the package's own, under the scratch root.
"$game" --screenshot shot.png --steps 3 --size 320x180 --data-dir data
test -s shot.png

"$lintian" --fail-on error --display-info --tag-display-limit 0 "$deb" >lintian.log 2>&1 ||
    { echo "lintian finds errors:"; cat lintian.log; exit 1; }
echo "lintian finds no errors; what it says:"
cat lintian.log
