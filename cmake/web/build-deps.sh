#!/bin/bash
# Builds the libraries the web build links, for WebAssembly with Debian's emscripten, from
# Debian's own source packages of the same versions the desktop build uses: SDL2, FreeType,
# SDL2_image (SVG only), SDL2_ttf, SDL2_mixer (WAV only) and STK's DSP classes.
#
# The sources come through apt-get with a source list made from the machine's own package
# sources (the system's configuration is left as it is). What is built lands in
#   ${XDG_CACHE_HOME:-~/.cache}/gyre/web-deps/KEY/prefix
# where KEY stands for the versions of the packages, of emscripten and of this script, so a
# second build, or a fresh clone on the same machine, finds it and builds nothing.
#
# Usage: build-deps.sh [JOBS]   Prints the prefix on its last line of stdout.
# A failure says which package and step failed, in one line on stderr, and exits 1.
set -euo pipefail

jobs=${1:-2}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/gyre/web-deps

fail() { # package, step, log
    echo "gyre web deps: $1: $2 failed${3:+ (see $3)}" >&2
    exit 1
}

# emcc's JavaScript optimiser needs Debian's acorn, which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v emcc >/dev/null || fail "emscripten" "finding emcc (install Debian's emscripten)"
command -v apt-get >/dev/null || fail "apt" "finding apt-get"

# The source packages, by the -dev package of the desktop build that comes from each.
declare -A dev_of=(
    [libsdl2]=libsdl2-dev [freetype]=libfreetype-dev [libsdl2-image]=libsdl2-image-dev
    [libsdl2-ttf]=libsdl2-ttf-dev [libsdl2-mixer]=libsdl2-mixer-dev [stk]=libstk-dev
)
order=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer stk)
declare -A version_of
for src in "${order[@]}"; do
    v=$(dpkg-query -W -f '${source:Version}' "${dev_of[$src]}" 2>/dev/null) ||
        fail "$src" "finding the installed version of ${dev_of[$src]}"
    version_of[$src]=$v
done

key_text=$(
    for src in "${order[@]}"; do echo "$src=${version_of[$src]}"; done
    emcc --version | head -1
    sha256sum "$here/build-deps.sh" | cut -d' ' -f1
)
key=$(printf '%s\n' "$key_text" | sha256sum | cut -c1-16)
done_dir=$cache_root/$key
if [ -f "$done_dir/complete" ]; then
    echo "$done_dir/prefix"
    exit 0
fi

mkdir -p "$cache_root"
# One build at a time per cache: a second one waits, then finds the first one's work.
exec 9>"$cache_root/.lock"
flock 9
if [ -f "$done_dir/complete" ]; then
    echo "$done_dir/prefix"
    exit 0
fi

# Built in a folder of its own and moved into place whole, so a build that stops half-way
# leaves nothing that passes for finished. The prefix's path is the final one from the start
# (CMake's package files name it).
work=$cache_root/.work-$key
rm -rf "$cache_root"/.work-* "$done_dir"
mkdir -p "$work/logs" "$work/apt/sources" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
prefix=$done_dir/prefix
mkdir -p "$prefix"
logs=$work/logs
echo "Building the web build's libraries into $done_dir (once per set of versions)" >&2

# --- The sources ---------------------------------------------------------------------------
# A deb-src twin of every source the machine installs from, in a list of our own.
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$work/apt/sources/$(basename "$f")"
done
shopt -u nullglob
apt_opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$work/apt/sources"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
    -o APT::Sandbox::User=root -q)
# A source that offers no deb-src is not fatal here; a package missing from all of them is.
apt-get "${apt_opts[@]}" update >"$logs/apt-update.log" 2>&1 || true
for src in "${order[@]}"; do
    (cd "$work/src" && apt-get "${apt_opts[@]}" source "$src=${version_of[$src]}") \
        >"$logs/$src-source.log" 2>&1 || fail "$src ${version_of[$src]}" "apt-get source" "$logs/$src-source.log"
done
src_dir() { # the unpacked tree of a source package
    local d
    d=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1)
    [ -n "$d" ] || fail "$1" "finding the unpacked source"
    echo "$d"
}

# --- The builds ----------------------------------------------------------------------------
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2")
cmake_build() { # package, then its own CMake options
    local src=$1 dir
    shift
    dir=$(src_dir "$src")
    emcmake cmake -S "$dir" -B "$work/build/$src" "${common[@]}" "$@" >"$logs/$src-configure.log" 2>&1 ||
        fail "$src ${version_of[$src]}" "configure" "$logs/$src-configure.log"
    cmake --build "$work/build/$src" -j "$jobs" >"$logs/$src-build.log" 2>&1 ||
        fail "$src ${version_of[$src]}" "build" "$logs/$src-build.log"
    cmake --install "$work/build/$src" >"$logs/$src-install.log" 2>&1 ||
        fail "$src ${version_of[$src]}" "install" "$logs/$src-install.log"
}

# No threads: the page runs on the browser's main thread alone (docs/web.md says why).
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNG PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=(-DSDL2IMAGE_$f=OFF); done
cmake_build libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF "${image_off[@]}"
cmake_build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
mixer_off=()
for f in CMD FLAC GME MOD MIDI MP3 OPUS VORBIS WAVPACK; do mixer_off+=(-DSDL2MIXER_$f=OFF); done
cmake_build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_SAMPLES=OFF "${mixer_off[@]}"

# STK: its own build wants sockets, threads, MIDI and a sound device; the game uses its
# generators and filters alone, which build on their own.
stk=$(src_dir stk)
mkdir -p "$work/build/stk" "$prefix/include/stk" "$prefix/lib"
(
    set -e
    cd "$work/build/stk"
    objs=()
    for f in "$stk"/src/*.cpp; do
        case $(basename "$f" .cpp) in
        Inet* | *Socket* | Tcp* | Udp* | Thread | Mutex | Rt* | Messager | Midi* | Skini | Voicer) continue ;;
        esac
        o=$(basename "$f" .cpp).o
        em++ -O2 -D__LITTLE_ENDIAN__ -I"$stk/include" -c "$f" -o "$o"
        objs+=("$o")
    done
    emar rcs "$prefix/lib/libstk.a" "${objs[@]}"
    cp "$stk"/include/*.h "$prefix/include/stk/"
) >"$logs/stk-build.log" 2>&1 || fail "stk ${version_of[stk]}" "build" "$logs/stk-build.log"

# CLI11 is headers alone: the desktop's copy, kept apart from the rest of /usr/include.
if [ -d /usr/include/CLI ]; then
    cp -r /usr/include/CLI "$prefix/include/" || fail "libcli11-dev" "copying its headers"
else
    fail "libcli11-dev" "finding /usr/include/CLI"
fi

printf '%s\n' "$key_text" >"$done_dir/versions"
cp -r "$logs" "$done_dir/logs"
rm -rf "$work"
touch "$done_dir/complete"
echo "$prefix"
