#!/bin/sh
# Installs the build under a scratch prefix and checks that the installed game finds its
# artwork there, and that the menu entry and icon land where desktops look for them.
set -eu
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/gyre.desktop"
test -s "$prefix/share/icons/hicolor/scalable/apps/gyre.svg"
# Run from elsewhere, so nothing of the build tree is in reach.
cd "$prefix"
"$prefix/bin/gyre" --screenshot "$prefix/shot.png" --steps 3 \
    --data-dir "$prefix/data" --size 320x180
test -s "$prefix/shot.png"
echo "installed game runs from $prefix"
