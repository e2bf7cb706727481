#!/bin/sh
# Installs, builds and runs every test: the pure logic natively under sanitizers,
# then both targets under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
echo "== tests: native, with sanitizers"
native="$root/build/native"
log="$root/build/native.log"
: >"$log"
# A native build that fails ends only its own lane: the Wine lanes still run.
if (run cmake -S "$root/tests/native" -B "$native" -G Ninja && run cmake --build "$native"); then
    (cd "$native" && ctest --output-on-failure) || status=1
else
    status=1
fi

# The two targets' tests run side by side, each in a network namespace of its own
# with only a loopback device: the ports 61000/61001 of one never meet the other's.
# Where namespaces cannot be made (not root, or not allowed), one after the other.
in_own_network() { unshare -n sh -c 'ip link set lo up && cd "$1" && exec ctest --output-on-failure' sh "$1"; }
if [ "$(id -u)" = 0 ] && unshare -n sh -c 'ip link set lo up' >/dev/null 2>&1; then
    in_own_network "$root/build/win64" >"$root/build/win64.test.log" 2>&1 &
    win64=$!
    in_own_network "$root/build/win32" >"$root/build/win32.test.log" 2>&1 &
    win32=$!
    wait $win64 || status=1
    wait $win32 || status=1
    for dir in win64 win32; do
        echo "== tests: $dir"
        cat "$root/build/$dir.test.log"
    done
else
    for dir in win64 win32; do
        echo "== tests: $dir"
        (cd "$root/build/$dir" && ctest --output-on-failure) || status=1
    done
fi
exit $status
