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
run() { "$root/scripts/wine-run.sh" "$session" "$bench/tesmiro-bench.exe" "$@" | tr -d '\r'; }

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
run start "$dist" "$runs" >>"$figures"
echo "benchmark: search over 100, 1000, 5000 windows..." >&2
# A search is one wineserver round trip per window. On this virtual machine a round
# trip between two CPUs costs up to ten times one on the same CPU, at random, which
# swamps what is measured; so the searcher and the wineserver share one CPU here.
server=$(server_pid)
taskset -p -c 0 "$server" >/dev/null
taskset -c 0 "$root/scripts/wine-run.sh" "$session" "$bench/tesmiro-bench.exe" search 21 | tr -d '\r' >>"$figures"
taskset -p -c "0-$(($(nproc) - 1))" "$server" >/dev/null
echo "benchmark: picture decode..." >&2
run decode 50 >>"$figures"
echo "benchmark: the 50-second wait..." >&2
# The wineserver also works for the session's own processes: take what it does in
# 20 quiet seconds as the rate to subtract.
hz=$(getconf CLK_TCK)
before=$(server_ticks); sleep 20; after=$(server_ticks)
echo "idle.wineserver_quiet_ms $(( (after - before) * 1000 / hz )) in 20 s" | awk '{print $1, $2 / 20}' >>"$figures"
before=$(server_ticks)
run idle "$dist" >"$figures.idle" &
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

for key in start.ratio start.same_work_ratio start.four_link_saves_ms search.5000.ratio search.foreign50.extra_us \
    decode.SPLASH_us idle.settled_cpu_ms \
    memory.empty_libraries_peak_ws_kb; do
    grep -q "^$key " "$figures" || { echo "benchmark: no figure $key; see $figures" >&2; exit 1; }
done

table=$(awk '
    { v[$1] = $2 }
    # met: 1 or 0 as computed from the figures against the goal, -1 where the row states no goal.
    function row(what, ours, base, ratio, goal, met) {
        printf "| %s | %s | %s | %s | %s | %s |\n", what, ours, base, ratio, goal, met < 0 ? "–" : met ? "yes" : "**no**"
    }
    # A ratio as the goal states it: to one decimal.
    function tenth(x) { return sprintf("%.1f", x) + 0 }
    END {
        print "| Measure | Tesmiro | Yardstick | Ratio | Goal | Met |"
        print "|---|---|---|---|---|---|"
        row("Start to launch, against the same system work", sprintf("%.1f ms", v["start.launcher_ms"]),
            sprintf("%.1f ms (window, COM, diagnosis file, Winsock, window search, claim, four link saves, script, ShellExecuteA)", v["start.same_work_ms"]),
            sprintf("%.2f×", v["start.same_work_ratio"]), "≤ 1.0× (the floor)", tenth(v["start.same_work_ratio"]) <= 1.0)
        row("Start to launch, against a minimal launcher (information)", sprintf("%.1f ms", v["start.launcher_ms"]),
            sprintf("%.1f ms (registry and ShellExecuteA only)", v["start.minimal_ms"]), sprintf("%.2f×", v["start.ratio"]),
            "–", -1)
        row("Four shortcut saves, within the start (median)", sprintf("%.1f ms", v["start.four_link_saves_ms"]),
            "–", "–", "–", -1)
        row("Quiet search, 1,000 windows (median)", sprintf("%.0f µs", v["search.1000.launcher_us"]),
            sprintf("%.0f µs (EnumWindows + GetClassNameA)", v["search.1000.bare_us"]),
            sprintf("%.2f×", v["search.1000.ratio"]), "≤ 1.1×", tenth(v["search.1000.ratio"]) <= 1.1)
        # Wine: the cost per window varies with the number of windows; the search
        # grows linearly when it grows as the bare loop over the same windows does.
        g1 = v["search.1000.launcher_us"] / v["search.100.launcher_us"]
        g5 = v["search.5000.launcher_us"] / v["search.1000.launcher_us"]
        b1 = v["search.1000.bare_us"] / v["search.100.bare_us"]
        b5 = v["search.5000.bare_us"] / v["search.1000.bare_us"]
        row("Search growth 100 → 1,000 → 5,000", sprintf("%.0f / %.0f / %.0f µs", v["search.100.launcher_us"],
            v["search.1000.launcher_us"], v["search.5000.launcher_us"]),
            sprintf("%.0f / %.0f / %.0f µs", v["search.100.bare_us"], v["search.1000.bare_us"], v["search.5000.bare_us"]),
            sprintf("×%.1f, ×%.1f (bare loop ×%.1f, ×%.1f)", g1, g5, b1, b5), "grows as the bare loop (within 1.1×)",
            tenth(g1 / b1) <= 1.1 && tenth(b1 / g1) <= 1.1 && tenth(g5 / b5) <= 1.1 && tenth(b5 / g5) <= 1.1)
        row("Quiet search over 50 Java frames of another program", sprintf("%.0f µs", v["search.foreign50.java_us"]),
            sprintf("%.0f µs (50 windows of another class)", v["search.foreign50.neutral_us"]),
            sprintf("%+.1f ms", v["search.foreign50.extra_us"] / 1000), "under +50 ms",
            v["search.foreign50.extra_us"] < 50000)
        quiet = v["idle.wineserver_quiet_ms"]
        server = v["idle.wineserver_cpu_ms"] - quiet * v["idle.wall_s"]
        if (server < 0) server = 0
        share = (v["idle.cpu_ms"] + server) / (v["idle.wall_s"] * 10)
        row("CPU over the whole run (start included)", sprintf("%.0f ms in %.1f s = %.2f %%", v["idle.cpu_ms"],
            v["idle.wall_s"], v["idle.cpu_ms"] / (v["idle.wall_s"] * 10)), sprintf("wineserver for it: %.0f ms", server),
            sprintf("%.2f %% with it", share), "–", -1)
        server = v["idle.wineserver_settled_cpu_ms"] - quiet * v["idle.settled_wall_s"]
        if (server < 0) server = 0
        own = v["idle.settled_cpu_ms"] / (v["idle.settled_wall_s"] * 10)
        share = (v["idle.settled_cpu_ms"] + server) / (v["idle.settled_wall_s"] * 10)
        row("CPU while waiting (after the first 10 s), own", sprintf("%.0f ms in %.1f s = %.2f %%",
            v["idle.settled_cpu_ms"], v["idle.settled_wall_s"], own), sprintf("wineserver for it: %.0f ms", server),
            sprintf("%.2f %% with it", share), "< 0.1 % of one core, own", own < 0.1)
        row("Splash picture decode (median)", sprintf("%.0f µs", v["decode.SPLASH_us"]),
            sprintf("background: %.0f µs", v["decode.BACKGROUND_us"]), "–", "–", -1)
        row("Size, win32 (setup / system)", sprintf("%d / %d KB", v["size.win32.setup_kb"], v["size.win32.system_kb"]),
            "–", "–", "≤ 300 KB each", v["size.win32.setup_kb"] <= 300 && v["size.win32.system_kb"] <= 300)
        row("Size, win64 (setup / system)", sprintf("%d / %d KB", v["size.win64.setup_kb"], v["size.win64.system_kb"]),
            "–", "–", "≤ 300 KB each", v["size.win64.setup_kb"] <= 300 && v["size.win64.system_kb"] <= 300)
        extra = (v["memory.launcher_peak_ws_kb"] - v["memory.empty_libraries_peak_ws_kb"]) / 1024
        row("Peak working set, against the same system parts", sprintf("%.1f MB", v["memory.launcher_peak_ws_kb"] / 1024),
            sprintf("%.1f MB (a window, COM, a shell link, Winsock, controls)", v["memory.empty_libraries_peak_ws_kb"] / 1024),
            sprintf("+%.1f MB", extra), "≤ +2 MB", extra <= 2)
        extra = (v["memory.launcher_peak_ws_kb"] - v["memory.empty_peak_ws_kb"]) / 1024
        row("Peak working set, against an empty program (information)", sprintf("%.1f MB", v["memory.launcher_peak_ws_kb"] / 1024),
            sprintf("%.1f MB (empty program)", v["memory.empty_peak_ws_kb"] / 1024), sprintf("+%.1f MB", extra), "–", -1)
        extra = (v["memory.launcher_peak_ws_kb"] - v["memory.empty_window_peak_ws_kb"]) / 1024
        row("Peak working set, against a window (information)", sprintf("%.1f MB", v["memory.launcher_peak_ws_kb"] / 1024),
            sprintf("%.1f MB (empty program with one window)", v["memory.empty_window_peak_ws_kb"] / 1024),
            sprintf("+%.1f MB", extra), "–", -1)
    }' "$figures")

wine_version=$("$TESMIRO_LOADER/wine64" --version 2>/dev/null || echo unknown)
cpu=$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)
mkdir -p "$root/docs"
{
    echo "# Benchmarks"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') with \`scripts/benchmark.sh $runs\` (64-bit build under 64-bit Wine, Xvfb)."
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
