#!/bin/sh
# Formats the manual page with every groff warning on; any message at all is a fault.
# check_manual_page.sh GROFF PAGE
set -eu
messages=$(LC_ALL=C.UTF-8 "$1" -man -ww -z "$2" 2>&1)
if [ -n "$messages" ]; then
    printf '%s\n' "$messages"
    exit 1
fi
