#!/bin/sh
# Installs, builds and runs every test of both targets under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
for dir in win64 win32; do
    echo "== tests: $dir"
    (cd "$root/build/$dir" && ctest --output-on-failure) || status=1
done
exit $status
