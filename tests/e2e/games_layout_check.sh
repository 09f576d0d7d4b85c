#!/bin/sh
# Configures the game as Debian's games layout has it (the program in games/, the artwork in
# share/games/) in a scratch build, installs it with the program of BUILD_DIR under a scratch
# root, and checks that the desktop's files stay where desktops look for them, the artwork is
# where the program's build looks for it, and nothing else lands under share/games.
# games_layout_check.sh BUILD_DIR SOURCE_DIR
set -eu
build="$1"
source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/build"
cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
# What is installed besides the program is made in moments; the program itself is the build's.
cmake --build "$tree" --target gyre_assets gyre_icons gyre_compressed_docs >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log"; exit 1; }
cp "$build/gyre" "$tree/gyre"
DESTDIR="$scratch/root" cmake --install "$tree" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; exit 1; }
usr="$scratch/root/usr"
id=io.github.gyre_game.gyre
for f in games/gyre share/games/gyre/art/spr_player.svg share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/256x256/apps/$id.png share/man/man6/gyre.6.gz \
         share/doc/gyre/copyright; do
    test -s "$usr/$f" || { echo "not where it belongs: /usr/$f"; find "$usr" -type f; exit 1; }
done
others="$(ls "$usr/share/games")"
test "$others" = gyre || { echo "more than the artwork in /usr/share/games: $others"; exit 1; }
# The program built for this layout looks for its artwork where it was installed.
from="$(sed -n 's/^GYRE_ASSETS_FROM_PROGRAM:INTERNAL=//p' "$tree/CMakeCache.txt")"
test "$from" = "../share/games/gyre" || { echo "the program would look in $from"; exit 1; }
test -s "$usr/games/$from/art/spr_player.svg"
echo "the games layout keeps the desktop's files under /usr/share and the artwork in share/games"
