#!/bin/sh
# The headless runner built for the web, under node, writes the same trace byte for byte as
# the desktop program: same_trace.sh NATIVE_GYRE NODE_RUNNER ARGS... (ARGS as for gyre
# --headless, without --trace and --data-dir).
set -eu
native=$1
web=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/native-data" "$dir/web-data"
"$native" --headless --data-dir "$dir/native-data" --trace "$dir/native.jsonl" "$@" >"$dir/native.out"
node "$web" --headless --data-dir "$dir/web-data" --trace "$dir/web.jsonl" "$@" >"$dir/web.out"
[ -s "$dir/native.jsonl" ] || { echo "the desktop wrote no trace"; exit 1; }
if ! cmp "$dir/native.jsonl" "$dir/web.jsonl"; then
    echo "the traces differ first at:"
    cmp "$dir/native.jsonl" "$dir/web.jsonl" | sed -E 's/.* line ([0-9]+)/\1/' | {
        read -r line
        sed -n "${line}p" "$dir/native.jsonl" | cut -c1-400
        sed -n "${line}p" "$dir/web.jsonl" | cut -c1-400
    }
    exit 1
fi
cmp "$dir/native.out" "$dir/web.out"
echo "same trace: $(wc -l <"$dir/native.jsonl") lines, $(wc -c <"$dir/native.jsonl") bytes"
