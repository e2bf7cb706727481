#!/bin/sh
# Installs, builds and runs every test: the pure logic natively under sanitizers,
# then both targets under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
echo "== tests: native, with sanitizers"
native="$root/build/native"
if cmake -S "$root/tests/native" -B "$native" -G Ninja >"$root/build/native.log" 2>&1 &&
    cmake --build "$native" >>"$root/build/native.log" 2>&1; then
    (cd "$native" && ctest --output-on-failure) || status=1
else
    cat "$root/build/native.log" >&2
    status=1
fi
for dir in win64 win32; do
    echo "== tests: $dir"
    (cd "$root/build/$dir" && ctest --output-on-failure) || status=1
done
exit $status
