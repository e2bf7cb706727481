#!/bin/sh
# Installs, builds and runs every test: the pure logic natively under sanitizers,
# then both targets under Debian 12's Wine 8, side by side. The 64-bit target's
# suite also runs under Debian 13's Wine 10 (scripts/wine10.sh) when asked for; not
# by default, as with it a clean clone's run takes longer than CI allows here.
# usage: test.sh [lane...]   lanes: native win64 win32 (the default), win64-wine10
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
lanes=${*:-native win64 win32}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="$root/build"
status=0
case " $lanes " in *" native "*)
    echo "== tests: native, with sanitizers"
    native="$build/native"
    log="$build/native.log"
    : >"$log"
    # A native build that fails ends only its own lane: the Wine lanes still run.
    if (run cmake -S "$root/tests/native" -B "$native" -G Ninja && run cmake --build "$native"); then
        (cd "$native" && ctest --output-on-failure) || status=1
    else
        status=1
    fi
    ;;
esac

# Each entry runs in a Wine session and network namespace of its own
# (wine-entry.sh), so a lane runs several at once: most of an entry's time is
# waiting (the 50-s wait, the searches' full waits). Two per lane: four overloaded
# a 2-core machine with three lanes side by side, and its timing tests failed.
jobs_win64=2 jobs_win32=2 jobs_wine10=2
lane() { # lane <name>: its log is build/<name>.test.log
    case "$1" in
    win64) (cd "$build/win64" && ctest -j $jobs_win64 --output-on-failure) ;;
    win32) (cd "$build/win32" && ctest -j $jobs_win32 --output-on-failure) ;;
    win64-wine10)
        # The 64-bit build's entries under Wine 10: tools, template prefix and
        # locales of its own (build/wine10), and session folders of its own.
        "$root/scripts/wine10.sh" sh -c 'scripts/wine-tools.sh build/wine10 &&
            cd build/win64 && exec env TESMIRO_WINE_ROOT="$0/build/wine10" TESMIRO_LANE_DIR="$0/build/win64-wine10" \
                ctest -j "$1" --output-on-failure' "$root" $jobs_wine10
        ;;
    esac
}
pids=""
for name in win64 win32 win64-wine10; do
    case " $lanes " in *" $name "*) ;; *) continue ;; esac
    started=$(date +%s)
    (
        rc=0
        cpu="$build/$name/entry-cpu-ms.txt"
        rm -f "$cpu"
        lane $name >"$build/$name.test.log" 2>&1 || rc=$?
        echo "lane $name: $(($(date +%s) - started)) s$(
            [ ! -s "$cpu" ] || awk '{ ms += $2 } END { printf ", its entries %d s of processor time", ms / 1000 }' "$cpu")" \
            >>"$build/$name.test.log"
        exit $rc
    ) &
    pids="$pids $!:$name"
done
for entry in $pids; do
    wait "${entry%%:*}" || status=1
done
for entry in $pids; do
    echo "== tests: ${entry#*:}"
    cat "$build/${entry#*:}.test.log"
done
exit $status
