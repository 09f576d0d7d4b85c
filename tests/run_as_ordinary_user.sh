#!/bin/sh
# Runs the permission tests of the settings file and of the old folder's move as an ordinary
# user when the suite runs as root, which ignores file permissions and so makes those tests
# skip themselves.
set -eu
tests="$1"
filter='settings.a_read_only*:settings.an_unreadable*:old_folder.a_read_only*'
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: these tests already ran in the unit tests"
    exit 0
fi
out="$(setpriv --reuid=nobody --regid=nogroup --clear-groups "$tests" --gtest_filter="$filter" 2>&1)" || {
    echo "$out"
    exit 1
}
echo "$out"
# All three must have run and passed, not skipped.
echo "$out" | grep -q '\[  PASSED  \] 3 tests' && ! echo "$out" | grep -q 'SKIPPED'
