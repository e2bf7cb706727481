#!/bin/bash
# Measures the 64-bit launcher under 64-bit Wine, side by side with its yardsticks
# in one run, prints the table and writes it with the machine to docs/benchmarks.md.
# Do not run it beside the tests: both use ports 61000/61001.
# usage: scripts/benchmark.sh [start runs (default 15)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
"$root/scripts/build.sh"
build="$root/build"
session="$build/bench-session"
bench="$build/win64/bench"
figures="$build/bench-figures.txt"
"$root/scripts/wine-session.sh" start "$build" "$session"
trap '"$root/scripts/wine-session.sh" stop "$build" "$session"' EXIT
. "$session/session.env"
dist='Z:'$(printf '%s' "$root/dist/win64" | tr / '\\')
# bench <command...>: one measure of tesmiro-bench.exe, its figures on the output.
bench() { "$root/scripts/wine-run.sh" "$session" "$bench/tesmiro-bench.exe" "$@" | tr -d '\r'; }

# This session's wineserver, which works for every Wine process.
server_pid() {
    for pid in $(pgrep -f "$TESMIRO_LOADER/wineserver" || true); do
        # grep reads to the end: an early exit would fail the pipe under pipefail.
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -x "WINEPREFIX=$WINEPREFIX" >/dev/null; then
            echo "$pid"
            return
        fi
    done
}
# Its CPU time in clock ticks.
server_ticks() {
    pid=$(server_pid)
    if [ -n "$pid" ]; then awk '{print $14 + $15}' "/proc/$pid/stat"; else echo 0; fi
}

: >"$figures"
echo "benchmark: start to launch ($runs starts each)..." >&2
bench start "$dist" "$runs" >>"$figures"
echo "benchmark: search over 100, 1000, 5000 windows..." >&2
# A search is one wineserver round trip per window. On this virtual machine a round
# trip between two CPUs costs up to ten times one on the same CPU, at random, which
# swamps what is measured; so the searcher and the wineserver share one CPU here.
server=$(server_pid)
taskset -p -c 0 "$server" >/dev/null
taskset -c 0 "$root/scripts/wine-run.sh" "$session" "$bench/tesmiro-bench.exe" search 21 | tr -d '\r' >>"$figures"
taskset -p -c "0-$(($(nproc) - 1))" "$server" >/dev/null
echo "benchmark: picture decode..." >&2
bench decode 50 >>"$figures"
echo "benchmark: the 50-second wait..." >&2
# The wineserver also works for the session's own processes: take what it does in
# 20 quiet seconds as the rate to subtract.
hz=$(getconf CLK_TCK)
before=$(server_ticks); sleep 20; after=$(server_ticks)
echo "idle.wineserver_quiet_ms $(( (after - before) * 1000 / hz )) in 20 s" | awk '{print $1, $2 / 20}' >>"$figures"
before=$(server_ticks)
bench idle "$dist" >"$figures.idle" &
idle_run=$!
sleep 10
settled=$(server_ticks)
wait $idle_run
after=$(server_ticks)
cat "$figures.idle" >>"$figures"
rm -f "$figures.idle"
echo "idle.wineserver_cpu_ms $(( (after - before) * 1000 / hz ))" >>"$figures"
echo "idle.wineserver_settled_cpu_ms $(( (after - settled) * 1000 / hz ))" >>"$figures"
for t in win32 win64; do
    echo "size.$t.setup_kb $(($(stat -c %s "$root/dist/$t/tesmiro-setup.exe") / 1024))" >>"$figures"
    echo "size.$t.system_kb $(($(stat -c %s "$root/dist/$t/tesmiro-system.exe") / 1024))" >>"$figures"
done

table=$(python3 "$root/bench/report.py" "$figures")

wine_version=$("$TESMIRO_LOADER/wine64" --version 2>/dev/null || echo unknown)
# The commit measured, and whether the work tree differed from it.
commit=$(git -C "$root" rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
[ -z "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ] || commit="$commit with uncommitted changes"
cpu=$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)
mkdir -p "$root/docs"
{
    echo "# Benchmarks"
    echo
    echo "Written by \`scripts/benchmark.sh\`: edit \`bench/report.py\` (the goals and rows) or that script, not this page."
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') with \`scripts/benchmark.sh $runs\` (64-bit build under 64-bit Wine, Xvfb), commit $commit."
    echo
    echo "Machine: $cpu, $(nproc) CPUs, $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo) RAM;" \
        "$(uname -sr); $wine_version."
    echo
    echo "$table"
    echo
    cat "$root/docs/benchmarks-notes.md"
} >"$root/docs/benchmarks.md"
echo "$table"
echo "Written to docs/benchmarks.md"
