#!/bin/sh
# Starts or ends one Wine session: its own prefix (a copy of the template), an
# X display (Xvfb when none is given), and a persistent wineserver.
# usage: wine-session.sh start|stop <build-root> <run-dir> [dpi=N] [caption=N] [screen=WxH]
#   dpi: the display's dots per inch; caption: the title bar's height in pixels at 96 dpi;
#   screen: the Xvfb screen's size (1024x768 unless given).
set -eu
action=$1
root=$(realpath -m "$2")
run=$(realpath -m "$3")
shift 3
loader="$root/tools/wine/lib/wine"
. "$(dirname "$0")/common.sh"
dpi="" caption="" screen=1024x768
for option in "$@"; do
    case "$option" in
    dpi=*) dpi=${option#dpi=} ;;
    caption=*) caption=${option#caption=} ;;
    screen=*) screen=${option#screen=} ;;
    *) echo "unknown session option: $option" >&2; exit 2 ;;
    esac
done

env_file="$run/session.env"
case "$action" in
start)
    "$(dirname "$0")/wine-session.sh" stop "$root" "$run" 2>/dev/null || true
    . "$(dirname "$0")/owned-folder.sh"
    claim_folder "$run"
    rm -rf "$run"
    claim_folder "$run"
    mkdir -p "$run/home" "$run/tmp"
    # The template's DLL folders (over a gigabyte) are only read: each session links
    # to their files instead of copying them; the rest, which Wine writes, is copied.
    template="$root/wine/template"
    mkdir "$run/prefix"
    tar -C "$template" --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 -cf - . |
        tar -C "$run/prefix" -xf -
    for dlls in system32 syswow64; do
        [ ! -d "$template/drive_c/windows/$dlls" ] || cp -al "$template/drive_c/windows/$dlls" "$run/prefix/drive_c/windows/"
    done
    # The template's user folders (Desktop, Documents, ...) link to the home it was
    # made in, which every session would share: each session gets folders of its own.
    for folder in "$run/prefix/drive_c/users/"*/*; do
        if [ -L "$folder" ]; then
            rm "$folder"
            mkdir "$folder"
        fi
    done
    # A second drive letter for the tests' Java runtime folder (as subst or a mapped
    # drive gives): R: is C:\TesmiroTest\jre, which the tests make.
    ln -sfn ../drive_c/TesmiroTest/jre "$run/prefix/dosdevices/r:"
    display=${TESMIRO_DISPLAY:-}
    if [ -z "$display" ]; then
        # A display number of this session's own: servers in other network namespaces
        # (the other target's tests) would otherwise all take :0 and, started together,
        # race on its compiled keymap file, and one of them exits. Numbers are handed
        # out one session at a time; a number in use has its socket file.
        # A server that exits at start anyway is tried again, up to three times.
        exec 9>/tmp/.tesmiro-x-display.lock
        flock -w 120 9 || { echo "another session holds the X display lock" >&2; exit 1; }
        number=20 attempt=1
        while :; do
            while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
            [ $number -lt 1000 ] || { echo "no free X display number" >&2; exit 1; }
            rm -f "$run/display"
            exec 3>"$run/display"
            Xvfb ":$number" -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp </dev/null >"$run/xvfb.log" 2>&1 9>&- &
            xvfb=$!
            echo $xvfb >"$run/xvfb.pid"
            exec 3>&-
            i=0
            while [ ! -s "$run/display" ] && kill -0 $xvfb 2>/dev/null && [ $i -lt 200 ]; do
                sleep 0.05; i=$((i + 1))
            done
            [ ! -s "$run/display" ] || break
            kill $xvfb 2>/dev/null || true
            wait $xvfb 2>/dev/null || true
            echo "Xvfb did not start (attempt $attempt of 3):" >&2
            cat "$run/xvfb.log" >&2
            [ $attempt -lt 3 ] || exit 1
            attempt=$((attempt + 1))
        done
        exec 9>&-
        display=":$(head -1 "$run/display")"
    fi
    cat >"$env_file" <<ENV
export WINEPREFIX="$run/prefix"
export WINEDEBUG="$TESMIRO_WINEDEBUG"
export WINEDLLOVERRIDES="$TESMIRO_WINEDLLOVERRIDES"
export HOME="$run/home" TMPDIR="$run/tmp"
export XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" XDG_CACHE_HOME="$run/home/.cache"
export XDG_RUNTIME_DIR="$run/tmp"
export DISPLAY="$display"
export TESMIRO_LOADER="$loader"
ENV
    . "$env_file"
    # Display settings are read when the prefix's wineserver starts: set them first.
    if [ -n "$dpi$caption" ]; then
        reg() {
            "$loader/wine64" reg add "$@" /f </dev/null >"$run/tmp/reg.log" 2>&1 ||
                { echo "session: reg add $* failed: $(cat "$run/tmp/reg.log")" >&2; exit 1; }
        }
        if [ -n "$dpi" ]; then
            reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
            reg 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi"
        fi
        [ -z "$caption" ] || reg 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionHeight /t REG_SZ /d "$caption"
        "$loader/wineserver" -k 2>/dev/null || true
        "$loader/wineserver" -w 2>/dev/null || true
    fi
    "$loader/wineserver" -p </dev/null >/dev/null 2>&1
    ;;
stop)
    if [ -f "$env_file" ]; then
        . "$env_file"
        "$loader/wineserver" -k 2>/dev/null || true
        "$loader/wineserver" -w 2>/dev/null || true
    fi
    if [ -f "$run/xvfb.pid" ]; then
        xvfb=$(cat "$run/xvfb.pid")
        kill "$xvfb" 2>/dev/null || true
        # The next session's server starts only once this one is gone.
        i=0
        while kill -0 "$xvfb" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
        rm -f "$run/xvfb.pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop <build-root> <run-dir>" >&2
    exit 2
    ;;
esac
