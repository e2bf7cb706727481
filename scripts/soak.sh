#!/bin/bash
# Soaks the real launcher under Wine: N episodes, one after another, each with an
# application behaviour and an extra event picked at random (seeded), checked from
# outside (the test driver, the stand-in's record, the diagnosis file, processes).
# usage: soak.sh [--win32] [--seed S] [--episode E] [--short] [--dir D] [--dist D] [N]
#   --win32: the 32-bit launcher (also TESMIRO_SOAK_TARGET=win32); win64 by default
#   --seed S: the run's seed, to replay a run; --episode E: replays one episode by its seed
#   --short: weights the draw towards the short behaviours (every kind stays possible)
#   --dir D: the session's folder (build/soak-<target> by default)
#   --dist D: the programs to soak (dist/<target> by default)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"

# Ports 61000/61001 and the X display of this soak meet no one else's.
if [ -z "${TESMIRO_SOAK_NETNS:-}" ]; then
    exec unshare -n env TESMIRO_SOAK_NETNS=1 sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

target=${TESMIRO_SOAK_TARGET:-win64} seed="" replay="" short=0 count=200 run="" dist=""
while [ $# -gt 0 ]; do
    case "$1" in
    --win32) target=win32 ;;
    --win64) target=win64 ;;
    --seed) seed=$2; shift ;;
    --episode) replay=$2; count=1; shift ;;
    --short) short=1 ;;
    --dir) run=$(realpath -m "$2"); shift ;;
    --dist) dist=$(realpath -m "$2"); shift ;;
    [0-9]*) count=$1 ;;
    *) echo "usage: $0 [--win32] [--seed S] [--episode E] [--short] [--dir D] [--dist D] [N]" >&2; exit 2 ;;
    esac
    shift
done
[ -n "$seed" ] || seed=$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')
run=${run:-$root/build/soak-$target}
dist=${dist:-$root/dist/$target}
# The driver only looks at windows and processes: the 64-bit one serves both targets.
driver="$root/dist/win64/tools/tesmiro-driver.exe"
for file in "$dist/tesmiro-setup.exe" "$dist/zentrova-standin.exe" "$dist/Kestrum.dll" "$driver"; do
    [ -f "$file" ] || { echo "$file is missing: run scripts/build.sh first" >&2; exit 1; }
done

session() { "$root/scripts/wine-session.sh" "$1" "${TESMIRO_WINE_ROOT:-$root/build}" "$run"; }
session start
trap 'session stop' EXIT
log="$run/soak.log"
drive="$run/prefix/drive_c"
mkdir -p "$drive/Soak/dist" "$drive/Soak/jre/bin"
cp "$dist/tesmiro-setup.exe" "$dist/Kestrum.dll" "$drive/Soak/dist/"
cp "$dist/zentrova-standin.exe" "$drive/Soak/jre/bin/javaw.exe"
cp "$dist/zentrova-standin.exe" "$drive/Soak/jre/bin/java.exe"
cp "$dist/Kestrum.dll" "$drive/Soak/jre/bin/"
wine() { "$root/scripts/wine-run.sh" "$run" "$@"; }
run wine reg add 'HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.4' /v JavaHome /t REG_SZ /d 'C:\Soak\jre' /reg:32 /f
# The desktop up before the first episode, as on a Windows session, and kept up
# between episodes, when no program of the session runs: Wine ends a desktop that
# nothing uses and makes it again from the next process that needs it, while that
# comes up, and a stand-in that came up with the desktop still in the making kept a
# control window the driver never saw. The first episode waits until it is up.
rm -f "$drive/Soak/desktop-up"
wine "$driver" hold 'C:\Soak\desktop-up' >"$run/hold.txt" 2>&1 &
for _ in $(seq 600); do
    [ ! -f "$drive/Soak/desktop-up" ] || break
    sleep 0.1
done
[ -f "$drive/Soak/desktop-up" ] || { echo "soak: the session's desktop did not come up within 60 s" >&2; exit 1; }
diagnosis="$drive/users/$(id -un)/AppData/Local/Tesmiro/tesmiro.log"
record="$drive/Soak/jre/bin/standin.log"
work="$drive/Soak/work"

# Draws set variables, never print: a subshell would reseed $RANDOM and the seed
# would replay nothing.
# pick <variable> <weight:name>...: one name, drawn by weight.
pick() {
    local into=$1 total=0 option draw
    shift
    for option in "$@"; do total=$((total + ${option%%:*})); done
    draw=$((RANDOM % total))
    for option in "$@"; do
        draw=$((draw - ${option%%:*}))
        [ $draw -ge 0 ] || { printf -v "$into" '%s' "${option#*:}"; return; }
    done
}
# between <variable> <low> <high>
between() { printf -v "$1" '%d' $(($2 + RANDOM % ($3 - $2 + 1))); }

behaviours="now later exit-0 exit-1 crash silent windowless"
events="none second close click marker"
if [ $short = 1 ]; then
    # Silent, windowless and exit-0 applications each cost a full 50-s wait.
    behaviour_weights="12:now 10:later 1:exit-0 4:exit-1 4:crash 1:silent 1:windowless"
else
    behaviour_weights="3:now 3:later 1:exit-0 1:exit-1 1:crash 3:silent 3:windowless"
fi
event_weights="1:none 1:second 1:close 1:click 1:marker"

replay_flags="--$target"
[ $short = 0 ] || replay_flags="$replay_flags --short"
declare -A cell failed
failures=0
summary="$run/episodes.log"
: >"$summary"
started=$(date +%s)
RANDOM=$seed
episode_seeds=()
for ((i = 1; i <= count; i++)); do episode_seeds+=("${replay:-$((RANDOM * 32768 + RANDOM))}"); done

for ((i = 1; i <= count; i++)); do
    eseed=${episode_seeds[i - 1]}
    RANDOM=$eseed
    # shellcheck disable=SC2086
    pick behaviour $behaviour_weights
    # shellcheck disable=SC2086
    pick event $event_weights
    splash_delay=300 answer=1 answer_delay=0 lifetime=600000 code=0
    case "$behaviour" in
    later) between answer_delay 2000 15000 ;;
    exit-0) answer=0 && between lifetime 400 2500 ;;
    exit-1) answer=0 code=1 && between lifetime 400 2500 ;;
    crash) answer=0 code=-1073741819 && between lifetime 400 2500 ;;
    silent) answer=0 ;;
    # Its splash waits for a signal nobody gives: no window ever comes.
    windowless) splash_delay=-1 ;;
    esac
    ini="SplashDelayMs=$splash_delay SplashMs=1500 Answer=$answer AnswerDelayMs=$answer_delay LifetimeMs=$lifetime ExitCode=$code"
    action="" at=0
    case "$event" in
    second) between at 200 3000 && action="second=$at" ;;
    close) between at 300 6000 && action="close=$at" ;;
    click) between at 800 8000 && action="click=$at" ;;
    esac
    kinds="$behaviour/$event${action:+ ($action)} ${ini// /,}"

    rm -rf "$work" "$record" "$diagnosis"
    mkdir -p "$work"
    [ "$event" != marker ] || : >"$work/abc.txt"
    printf '[standin]\r\n%s\r\n' "${ini// /$'\r\n'}" >"$drive/Soak/jre/bin/standin.ini"

    t0=$(date +%s%N)
    # Wine's C runtime ends the driver's lines in CR LF. A driver that printed nothing
    # never ran (its host process ended at once, seen now and then on a loaded machine):
    # that is the machine's failure, and it starts once more.
    for attempt in 1 2; do
        # shellcheck disable=SC2086
        attended=$(wine "$driver" attend 'C:\Soak\dist\tesmiro-setup.exe' 'C:\Soak\work' $action | tr -d '\r') || true
        [ -z "$attended" ] || break
        echo "episode $i: the driver did not come up (attempt $attempt)" >&2
    done
    left=$(wine "$driver" leftovers tesmiro-setup.exe tesmiro-system.exe javaw.exe java.exe | tr -d '\r') || true
    ms=$((($(date +%s%N) - t0) / 1000000))

    problems=""
    add() { problems="$problems"$'\n'"    $*"; }
    launchers=$(echo "$attended" | sed -n 's/^LAUNCHER \([0-9]*\).*/\1/p' | tr '\n' ' ')
    [ -n "$launchers" ] || add "no launcher started: $attended"
    while read -r line; do
        case "$line" in
        UNDER* | OVERDUE* | START-FAILED*) add "$line" ;;
        esac
    done <<<"$attended"
    while read -r line; do [ -z "$line" ] || add "left behind, ended: $line"; done <<<"$left"
    asked=0
    ! grep -qx CLICK <<<"$attended" || asked=1
    # A second start is the user's (a "start from registy" click) or follows the end
    # of the one before: never two applications of the launchers at once. (An end with
    # code 0 may be a hand-over to an instance of the application's own; the stand-in
    # has none, so nothing runs then.)
    launches=$(tr -d '\r' 2>/dev/null <"$record" | awk -v asked=$asked '
        /^START / { starts++; if (running > 0 && !asked) again++; running++ }
        /^EXIT / { running-- }
        END { print starts + 0, again + 0 }') || launches="0 0"
    [ "${launches#* }" = 0 ] || add "launched ${launches% *} applications, one while another ran, with no click"
    if [ -n "$launchers" ]; then
        while read -r line; do [ -z "$line" ] || add "diagnosis: $line"; done <<<"$(
            tr -d '\r' 2>/dev/null <"$diagnosis" | awk -v pids="$launchers" '
            BEGIN { n = split(pids, list, " "); for (k = 1; k <= n; k++) ours[list[k]] = 1 }
            /^\+[0-9]+ \[[0-9]+\] / {
                match($0, /\[[0-9]+\]/); pid = substr($0, RSTART + 1, RLENGTH - 2); text = substr($0, RSTART + RLENGTH + 1)
                lines[pid]++; last[pid] = text
                if (!(pid in ours)) stray[pid] = 1
                # Kept open by the marker file and then closed are two ends, each once.
                if (text ~ /^End:.*, kept open with /) kept[pid]++
                else if (text ~ /^End:/) ends[pid]++
                next
            }
            / pid [0-9]+ folder / { match($0, / pid [0-9]+ /); header[substr($0, RSTART + 5, RLENGTH - 6)]++; next }
            { other++ }
            END {
                for (pid in ours) {
                    if (!header[pid]) print "no header of launcher " pid
                    if (!lines[pid]) { print "no lines of launcher " pid; continue }
                    if (ends[pid] != 1) print "launcher " pid " wrote " ends[pid] + 0 " closing End: lines"
                    if (kept[pid] > 1) print "launcher " pid " wrote " kept[pid] " kept-open End: lines"
                    if (last[pid] !~ /^End:/) print "launcher " pid " ends with \"" last[pid] "\""
                }
                for (pid in stray) print "lines of process " pid ", no launcher of this episode"
                if (other) print other " lines without a process id"
            }')"
    fi

    outcome=ok
    key="$behaviour,$event"
    cell[$key]=$((${cell[$key]:-0} + 1))
    if [ -n "$problems" ]; then
        outcome=FAILED
        failed[$key]=$((${failed[$key]:-0} + 1))
        failures=$((failures + 1))
        echo "episode $i of $count FAILED (run seed $seed, episode seed $eseed; replay: $0 $replay_flags --episode $eseed): $kinds$problems" >&2
        echo "  what happened: $(echo "$attended" | tr '\n' ';')" >&2
        # What the next episode would overwrite, kept for the report.
        kept="$run/failed/$i-$eseed"
        mkdir -p "$kept"
        echo "$attended" >"$kept/driver.txt"
        cp "$diagnosis" "$record" "$drive/Soak/jre/bin/standin.ini" "$kept/" 2>/dev/null || true
        echo "  kept: $kept" >&2
    fi
    printf '%d\t%s\t%s\t%s\t%s\t%d.%d s\tlaunchers %s\tstarts %s\t%s\n' "$i" "$eseed" "$behaviour" "$event" "${action:--}" \
        $((ms / 1000)) $((ms % 1000 / 100)) "$(echo $launchers | wc -w)" "${launches% *}" "$outcome" >>"$summary"
done

elapsed=$(($(date +%s) - started))
{
    echo "soak: $count episodes of $target, run seed $seed, $((elapsed / 60)) min $((elapsed % 60)) s, $failures failed"
    printf '%-11s' "behaviour"
    for e in $events; do printf '%9s' "$e"; done
    echo
    for b in $behaviours; do
        printf '%-11s' "$b"
        for e in $events; do
            n=${cell[$b,$e]:-0} f=${failed[$b,$e]:-0}
            if [ "$f" -gt 0 ]; then printf '%9s' "$n/${f}F"; else printf '%9s' "$n"; fi
        done
        echo
    done
} | tee "$run/table.txt"
[ $failures = 0 ]
