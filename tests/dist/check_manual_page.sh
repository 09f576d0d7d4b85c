#!/bin/sh
# Formats the manual page with every groff warning on; any message at all is a fault.
set -eu
messages=$(LC_ALL=C.UTF-8 groff -man -ww -z "$1" 2>&1)
if [ -n "$messages" ]; then
    printf '%s\n' "$messages"
    exit 1
fi
