#!/bin/bash
# Runs one test entry in a Wine session of its own (prefix, display, wineserver)
# and, where it can, in a network namespace of its own, so that the entries of a
# lane run side by side: ports 61000/61001, named objects and windows of one entry
# never meet another's. Where no namespace can be made (not root, or not allowed),
# the entries of a lane take turns on a lock instead.
# usage: wine-entry.sh <entry> <lane-dir> <wine-root> [session options...] -- <command> [args...]
#   lane-dir: where the entry's session folder goes (TESMIRO_LANE_DIR overrides it);
#   wine-root: the build folder holding the Wine tools and template prefix
#   (TESMIRO_WINE_ROOT overrides it), as a second Wine generation's lane has its own;
#   session options: as wine-session.sh takes them, or "none" for a command that
#   makes its own session; and probe=<program.exe>, a program that exits 0 once the
#   session's desktop has made a window (tesmiro-driver.exe window).
#   In the command, "@session@" is the session's folder and "@lane@" the lane's.
set -eu
if [ -z "${TESMIRO_ENTRY_NETNS:-}" ]; then
    export TESMIRO_ENTRY_NETNS=none
    if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
        exec unshare -n env TESMIRO_ENTRY_NETNS=own sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
    fi
fi
entry=$1
lane=$(realpath -m "${TESMIRO_LANE_DIR:-$2}")
# The processor time of the entry and all it starts (its Wine session included), where
# the kernel accounts it per group: the lane's figures say where a run's time goes.
cpu_group=/sys/fs/cgroup/cpuacct/tesmiro-$$
if mkdir "$cpu_group" 2>/dev/null && echo $$ >"$cpu_group/cgroup.procs" 2>/dev/null; then
    report_cpu() {
        echo "$entry $(($(cat "$cpu_group/cpuacct.usage") / 1000000))" >>"$lane/entry-cpu-ms.txt"
    }
    leave_group() {
        echo $$ >/sys/fs/cgroup/cpuacct/cgroup.procs 2>/dev/null || return 0
        # Whatever the entry started and left running (a Wine service that outlived its
        # session's stop) ends with it, so no later entry shares the processors with it.
        for _ in 1 2 3 4 5; do
            leftover=$(cat "$cpu_group/cgroup.procs" 2>/dev/null)
            [ -n "$leftover" ] || break
            kill -KILL $leftover 2>/dev/null || true
            sleep 0.2
        done
        rmdir "$cpu_group" 2>/dev/null || true
    }
else
    rmdir "$cpu_group" 2>/dev/null || true
    report_cpu() { :; }
    leave_group() { :; }
fi
wine_root=$(realpath -m "${TESMIRO_WINE_ROOT:-$3}")
shift 3
options=() probe=""
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case "$1" in
    probe=*) probe=${1#probe=} ;;
    *) options+=("$1") ;;
    esac
    shift
done
[ $# -gt 1 ] || { echo "usage: $0 <entry> <lane-dir> <wine-root> [session options...] -- <command> [args...]" >&2; exit 2; }
shift
export TESMIRO_WINE_ROOT="$wine_root" TESMIRO_LANE_DIR="$lane"
# Locales compiled by this lane's tools, for the C library that its Wine runs on.
[ -z "${TESMIRO_LOCALES:-}" ] || export LOCPATH="$wine_root/locales"
mkdir -p "$lane"
if [ "$TESMIRO_ENTRY_NETNS" = none ]; then
    exec 8>"$lane/.entry.lock"
    flock 8
fi

session="$lane/sessions/$entry"
command=()
for arg in "$@"; do
    arg=${arg//@session@/$session}
    command+=("${arg//@lane@/$lane}")
done
if [ "${options[*]:-}" != none ]; then
    trap '"$(dirname "$0")/wine-session.sh" stop "$wine_root" "$session"; leave_group' EXIT
    # A session whose desktop cannot make a window fails every test that shows one
    # (seen once on a loaded machine, cause unknown): it is made again, twice at
    # most, and what the probe found is printed. The third goes on regardless.
    # A session that did not start (once, silently, on a loaded machine) is made again too.
    attempt=1
    while :; do
        # Its messages go through a file: what it starts in the background keeps a pipe open.
        if ! "$(dirname "$0")/wine-session.sh" start "$wine_root" "$session" ${options[@]+"${options[@]}"} \
            >"$lane/$entry.start.log" 2>&1; then
            echo "$entry: session $attempt of 3 did not start: $(cat "$lane/$entry.start.log")" >&2
        elif [ -z "$probe" ]; then
            break
        else
            found=$("$(dirname "$0")/wine-run.sh" "$session" "$probe" window 2>&1) && break
            echo "$entry: session $attempt of 3 cannot make a window: $found" >&2
        fi
        [ $attempt -lt 3 ] || break
        attempt=$((attempt + 1))
    done
    rm -f "$lane/$entry.start.log"
else
    trap leave_group EXIT
fi
rc=0
"${command[@]}" || rc=$?
report_cpu
if [ $rc = 0 ] && [ "${options[*]:-}" != none ]; then
    # A passed entry's session goes; a failed one's stays to be looked into.
    "$(dirname "$0")/wine-session.sh" stop "$wine_root" "$session"
    trap leave_group EXIT
    rm -rf "$session"
fi
exit $rc
