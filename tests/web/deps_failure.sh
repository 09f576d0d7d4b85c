#!/bin/sh
# A dependency build that fails says which package and which step, in one line: here
# emcmake fails for the first package (SDL2), in a cache of its own.
set -eu
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin"
printf '#!/bin/sh\necho "emcmake: refusing to configure" >&2\nexit 1\n' >"$dir/bin/emcmake"
chmod +x "$dir/bin/emcmake"
status=0
XDG_CACHE_HOME="$dir/cache" PATH="$dir/bin:$PATH" "$script" 2 >"$dir/out" 2>"$dir/err" || status=$?
cat "$dir/err"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
last=$(tail -n 1 "$dir/err")
echo "$last" | grep -Eq '^gyre web deps: libsdl2 [^ ]+: configure failed \(see [^)]+libsdl2-configure\.log\)$' ||
    { echo "the last line does not say the package and the step: $last"; exit 1; }
# Nothing half-built passes for a finished build.
! find "$dir/cache" -name complete | grep -q . || { echo "a failed build left a finished mark"; exit 1; }
