#!/bin/sh
# Installs, builds and runs every test: the pure logic natively under sanitizers,
# both targets under Debian 12's Wine 8, and the 64-bit target's suite again under
# Debian 13's Wine 10 (scripts/wine10.sh): changes that behave differently between
# the two Wine generations are caught here, not later.
# usage: test.sh [lane...]   lanes: native win64 win32 win64-wine10 (all by default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
lanes=${*:-native win64 win32 win64-wine10}
"$root/scripts/install-deps.sh"
build="$root/build"
mkdir -p "$build"
: >"$build/.tesmiro-owned"
begun=$(date +%s)
wants() { case " $lanes " in *" $1 "*) return 0 ;; esac; return 1; }

# Each entry runs in a Wine session and network namespace of its own
# (wine-entry.sh), so a lane runs several at once: most of an entry's time is
# waiting (the 50-s wait, the searches' full waits). Two per lane: four overloaded
# a 2-core machine with three lanes side by side, and its timing tests failed.
jobs_win64=2 jobs_win32=2 jobs_wine10=2
lane() { # lane <name>: its log is build/<name>.test.log
    case "$1" in
    native)
        # A native build that fails ends only its own lane: the Wine lanes still run.
        log="$build/native.log"
        : >"$log"
        run cmake -S "$root/tests/native" -B "$build/native" -G Ninja
        # Behind the Wine lanes' processes: no lane waits for this one.
        run nice -n 10 cmake --build "$build/native"
        cd "$build/native" && ctest --output-on-failure
        ;;
    win64) cd "$build/win64" && ctest -j $jobs_win64 --output-on-failure ;;
    win32) cd "$build/win32" && ctest -j $jobs_win32 --output-on-failure ;;
    win64-wine10)
        # The 64-bit build's entries under Wine 10: tools, template prefix and
        # locales of its own (build/wine10), and session folders of its own. Its
        # end-to-end entries run the checked programs (dist/win64/checked), whose
        # heap ends a launcher at the first use of freed memory.
        "$root/scripts/wine10.sh" sh -c 'cd build/win64 && exec env TESMIRO_WINE_ROOT="$0/build/wine10" \
            TESMIRO_LANE_DIR="$0/build/win64-wine10" TESMIRO_CHECKED_PROGRAMS=1 ctest -j "$1" --output-on-failure' \
            "$root" $jobs_wine10
        ;;
    esac
}
pids=""
start_lane() { # start_lane <name>: in the background, if asked for
    wants $1 || return 0
    (
        started=$(date +%s)
        rc=0
        cpu="$build/$1/entry-cpu-ms.txt"
        rm -f "$cpu"
        (lane $1) >"$build/$1.test.log" 2>&1 || rc=$?
        echo "lane $1: $(($(date +%s) - started)) s, from $((started - begun)) s to $(($(date +%s) - begun)) s$(
            [ ! -s "$cpu" ] || awk '{ ms += $2 } END { printf ", its entries %d s of processor time", ms / 1000 }' "$cpu")" \
            >>"$build/$1.test.log"
        exit $rc
    ) &
    pids="$pids $!:$1"
}

# The Wine 10 system and its tools are built from the start, beside the builds,
# so that its lane can start with the 64-bit one.
wine10_pid=""
if wants win64-wine10; then
    "$root/scripts/wine10.sh" scripts/wine-tools.sh build/wine10 >"$build/wine10.prepare.log" 2>&1 &
    wine10_pid=$!
fi

# Each lane starts as soon as what it runs is built; the 32-bit lane, the longest,
# first. Its package check compares the 64-bit programs too: those come before it.
# A failed build starts no lane that needs it, and what was started is waited for.
status=0
if "$root/scripts/build.sh" deps && "$root/scripts/build.sh" win32 &&
    "$root/scripts/build.sh" win64 tesmiro-setup tesmiro-system; then
    start_lane win32
    # At full priority: behind that lane's processes it ended minutes later, and so
    # did the two lanes that wait for it.
    if "$root/scripts/build.sh" win64; then
        start_lane win64
        start_lane native
    else
        status=1
    fi
else
    status=1
fi
if [ -n "$wine10_pid" ]; then
    if ! wait $wine10_pid; then
        echo "== tests: win64-wine10: its Wine 10 system could not be prepared"
        tail -40 "$build/wine10.prepare.log"
        status=1
    elif [ $status = 0 ]; then
        start_lane win64-wine10
    fi
fi

for entry in $pids; do
    wait "${entry%%:*}" || status=1
done
for entry in $pids; do
    echo "== tests: ${entry#*:}"
    cat "$build/${entry#*:}.test.log"
done
echo "== tests: all lanes ended after $(($(date +%s) - begun)) s"
exit $status
