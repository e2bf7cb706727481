#!/bin/sh
# The main job: the 32-bit launcher under Wine with a fake Java runtime whose
# javaw.exe is the stand-in application. Shows the launcher's log, what the
# stand-in saw, and screenshots in build/demo/.
# usage: demo.sh [--150]   (--150: on a 144-dpi display, pictures named *-150.png)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
display_args=""
suffix=""
if [ "${1:-}" = "--150" ]; then
    display_args="dpi=144 screen=1600x1200"
    suffix="-150"
fi
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
target=${TESMIRO_DEMO_TARGET:-win32}
session="$root/build/demo/session$suffix"
out="$root/build/demo"
mkdir -p "$out"
# shellcheck disable=SC2086 # the display arguments are separate words
"$root/scripts/wine-session.sh" start "$root/build" "$session" $display_args
trap '"$root/scripts/wine-session.sh" stop "$root/build" "$session"' EXIT
. "$session/session.env"
# in_wine <program> [args...]: a Windows program in the demo's session.
in_wine() { "$root/scripts/wine-run.sh" "$session" "$@"; }

c="$WINEPREFIX/drive_c"
mkdir -p "$c/Tesmiro" "$c/Java/jre/bin" "$c/Zentrova"
cp "$root/dist/$target/"*.exe "$root/dist/$target/Kestrum.dll" "$c/Tesmiro/"
cp "$root/dist/$target/zentrova-standin.exe" "$c/Java/jre/bin/javaw.exe"
cp "$root/dist/$target/Kestrum.dll" "$c/Java/jre/bin/"
# The stand-in shows its splash late enough for the launcher's splash to be pictured
# while it waits, and quits soon after its frame shows, so the launcher can be pictured alone.
printf '[standin]\r\nSplashDelayMs=6000\r\nSplashMs=1500\r\nLifetimeMs=10000\r\n' >"$c/Java/jre/bin/standin.ini"
# The marker file keeps the launcher open at the end, so its log can be shown.
: >"$c/Zentrova/abc.txt"
in_wine reg add 'HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.4' /v JavaHome /d 'C:\Java\jre' /reg:32 /f >/dev/null
in_wine reg add 'HKLM\SOFTWARE\JavaSoft\Java Runtime Environment\1.4' /v RuntimeLib /t REG_EXPAND_SZ \
    /d '%JAVA_HOME%\bin\client\jvm.dll' /reg:32 /f >/dev/null

printf '%s\n' "Starting C:\\Tesmiro\\tesmiro-setup.exe ($target) in C:\\Zentrova ..."
(cd "$c/Zentrova" && in_wine 'C:\Tesmiro\tesmiro-setup.exe') &
driver="$root/dist/$target/tools/tesmiro-driver.exe"
# Pictures one window: its rectangle as the driver lists it, as ImageMagick geometry.
picture() {
    geometry=$(in_wine "$driver" windows | tr -d '\r' | grep "class=\"$1\"" | grep ' visible' | head -n 1 |
        sed -n 's/.* rect=\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\([0-9]*\),\([0-9]*\) .*/\1 \2 \3 \4/p' |
        awk '{ if ($1 < 0) $1 = 0; if ($2 < 0) $2 = 0; printf "%dx%d+%d+%d", $3 - $1, $4 - $2, $1, $2 }')
    if [ -n "$geometry" ]; then
        import -window root -crop "$geometry" +repage "$out/$2"
    else
        echo "no visible $1 window to picture" >&2
    fi
}
in_wine "$driver" wait-log 'ExecuteFile ' 60000 >/dev/null
sleep 1.5
picture TAboutBox "splash$suffix.png"
in_wine "$driver" wait-log 'Window : "kardven' 60000 >/dev/null || true
echo "--- launcher log"
in_wine "$driver" log | tr -d '\r'
echo "--- keep-open warning"
in_wine "$driver" dismiss | tr -d '\r' || true
# Once the stand-in has quit, nothing covers the launcher.
for _ in $(seq 75); do
    tr -d '\r' <"$c/Java/jre/bin/standin.log" | grep -qx EXIT && break
    sleep 0.2
done
sleep 0.5
picture TForm1 "launcher$suffix.png"
echo "--- the stand-in application saw"
tr -d '\r' <"$c/Java/jre/bin/standin.log"
printf '%s\n' "--- left in C:\\Zentrova"
ls "$c/Zentrova"
in_wine "$driver" click close >/dev/null || true
wait
echo "Screenshots: $out/splash$suffix.png $out/launcher$suffix.png"
