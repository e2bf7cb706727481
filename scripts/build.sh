#!/bin/sh
# Cross-builds the dependencies once, builds both targets and prepares the Wine
# tools. Quiet unless something fails. The packages it needs come from
# install-deps.sh, which the README's two commands run first.
# usage: build.sh                         everything, as below in this order
#        build.sh deps                    the dependencies (both targets) and the Wine tools
#        build.sh <win32|win64> [target...]  one target's build (all of it, or the targets named)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
build="$root/build"
# The repository's own build folder: the scripts may clean what they made in it.
mkdir -p "$build"
: >"$build/.tesmiro-owned"

deps() {
    "$root/scripts/build-deps.sh" i686 "$build/deps"
    "$root/scripts/build-deps.sh" x86_64 "$build/deps"
    "$root/scripts/wine-tools.sh" "$build"
}

target() { # target <win32|win64> [target...]
    dir=$1
    shift
    case "$dir" in win32) arch=i686 ;; win64) arch=x86_64 ;; *) echo "build: no target $dir" >&2; exit 2 ;; esac
    # A changed toolchain means other compilers: configure that build folder afresh.
    toolchain_sum=$(cat "$root/cmake/toolchain-$arch.cmake" "$root/cmake/toolchain-common.cmake" | cksum)
    if [ -f "$build/$dir/build.ninja" ] && [ "$(cat "$build/$dir.toolchain" 2>/dev/null)" != "$toolchain_sum" ]; then
        rm -rf "$build/$dir"
    fi
    if [ ! -f "$build/$dir/build.ninja" ]; then
        log="$build/$dir.configure.log"
        : >"$log"
        run cmake -S "$root" -B "$build/$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" \
            -DTESMIRO_DEPS="$build/deps/$arch" -DTESMIRO_BUILD_ROOT="$build"
        echo "$toolchain_sum" >"$build/$dir.toolchain"
    fi
    log="$build/$dir.build.log"
    : >"$log"
    if [ $# -gt 0 ]; then
        run cmake --build "$build/$dir" --target "$@"
    else
        run cmake --build "$build/$dir"
    fi
}

case "${1:-all}" in
all)
    deps
    target win32
    target win64
    ;;
deps) deps ;;
*) target "$@" ;;
esac
