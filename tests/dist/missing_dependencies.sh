#!/bin/sh
# Configures the game with one build dependency hidden at a time, and checks that the
# configuration stops naming the Debian package that brings it.
# missing_dependencies.sh SOURCE_DIR
set -eu
source="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# pkg-config's own folders, less SDL2_mixer's file.
mkdir "$scratch/pc"
for dir in $(pkg-config --variable pc_path pkg-config | tr ':' ' '); do
    [ -d "$dir" ] && find "$dir" -maxdepth 1 -name '*.pc' -exec cp -n {} "$scratch/pc/" \;
done
rm -f "$scratch/pc/SDL2_mixer.pc"
failed=0
expect() { # expect PACKAGE ENV CMAKE-ARGUMENTS...
    package="$1"
    environment="$2"
    shift 2
    rm -rf "$scratch/build"
    if env $environment cmake -S "$source" -B "$scratch/build" "$@" >"$scratch/out" 2>&1; then
        echo "configured without what $package brings"
        failed=1
    elif ! grep -q "(Debian: $package)" "$scratch/out" ||
         ! grep -q "On Debian: sudo apt-get install .*$package" "$scratch/out"; then
        echo "without what $package brings, the configuration does not name it:"
        cat "$scratch/out"
        failed=1
    else
        echo "names $package"
    fi
}
expect libsdl2-mixer-dev "PKG_CONFIG_LIBDIR=$scratch/pc"
expect libstk-dev "" -DCMAKE_DISABLE_FIND_PACKAGE_STK=ON
expect libcli11-dev "" -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON
expect "libgtest-dev libgmock-dev" "" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
expect nlohmann-json3-dev "" -DBUILD_TESTING=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
exit $failed
