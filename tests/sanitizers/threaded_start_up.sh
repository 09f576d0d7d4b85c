#!/bin/sh
# The threaded start-up under ThreadSanitizer: the sounds are synthesised (and a sound file of
# the data folder read) while the window opens and the artwork is rasterised on threads of its
# own; then a screenshot, which rasterises the same way. Any report of the sanitizer fails.
set -eu
program="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The program's own options and the libraries it leaves out are built into it.
export TSAN_OPTIONS="exitcode=66"
export SDL_AUDIODRIVER=dummy

run() {
    if ! "$@" >"$dir/out" 2>&1 || grep -q "ThreadSanitizer" "$dir/out"; then
        cat "$dir/out"
        echo "failed: $*"
        exit 1
    fi
}

run "$program" --export-sounds "$dir/exported" --data-dir "$dir/data"
mkdir -p "$dir/data/sounds"
cp "$dir/exported/kick.wav" "$dir/data/sounds/kick.wav"
run xvfb-run -a -s '-screen 0 1280x800x24' "$program" --exit-after-steps 120 --seed 4 \
    --data-dir "$dir/data" --window-shot "$dir/window.png"
test -s "$dir/window.png"
run "$program" --screenshot "$dir/shot.png" --steps 30 --size 1920x1080 --data-dir "$dir/data"
test -s "$dir/shot.png"
echo "the threaded start-up ran clean under ThreadSanitizer"
