#!/bin/sh
# Installs the build under a scratch prefix, moves the prefix elsewhere and checks that the
# game runs from there alone: it finds its artwork under its own prefix, and without it fails
# with one clear line. The desktop's files, the manual page and the licence are where they are
# looked for.
# install_check.sh BUILD_DIR SOURCE_DIR
set -eu
build="$1"
source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/first" >/dev/null
prefix="$scratch/moved"
mv "$scratch/first" "$prefix"

id=io.github.gyre_game.gyre
for f in bin/gyre share/gyre/art/spr_player.svg share/gyre/icon/gyre.svg \
         share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/64x64/apps/$id.png \
         share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/metainfo/$id.metainfo.xml share/man/man6/gyre.6.gz \
         share/doc/gyre/copyright share/doc/gyre/changelog.gz; do
    test -s "$prefix/$f" || { echo "not installed: $f"; exit 1; }
done
# Each icon is the size its folder says.
for size in 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" |
        grep -q "PNG image data, $size x $size," || { echo "the ${size}px icon is not ${size}px"; exit 1; }
done
gzip -dc "$prefix/share/man/man6/gyre.6.gz" | cmp - "$source/dist/gyre.6"
gzip -dc "$prefix/share/doc/gyre/changelog.gz" | cmp - "$source/CHANGELOG.md"

# Run from the scratch folder, so nothing of the build tree is in reach.
cd "$scratch"
"$prefix/bin/gyre" --screenshot "$scratch/shot.png" --steps 3 --data-dir "$scratch/data" \
    --size 320x180
test -s "$scratch/shot.png"

rm -rf "$prefix/share/gyre"
status=0
"$prefix/bin/gyre" --screenshot "$scratch/none.png" --steps 3 --data-dir "$scratch/data" \
    --size 320x180 >"$scratch/out" 2>&1 || status=$?
if [ "$status" -ne 1 ]; then
    echo "without its artwork the installed game exited with $status, not 1:"
    cat "$scratch/out"
    exit 1
fi
grep -q "^gyre: cannot find the game's artwork" "$scratch/out" ||
    { echo "no clear message without the artwork:"; cat "$scratch/out"; exit 1; }
test "$(wc -l <"$scratch/out")" -eq 1 || { echo "more than one line:"; cat "$scratch/out"; exit 1; }
test ! -e "$scratch/none.png"
echo "the installed game runs from a moved prefix, and says so when its artwork is gone"
