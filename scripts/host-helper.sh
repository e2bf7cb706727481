#!/bin/sh
# Runs a command while answering its requests for what only the host can do:
# making a file or folder of the session's C: drive immutable (chattr, as root),
# so that Windows programs are refused writes there, as a standard user is under
# Program Files. Wine itself lets root write anywhere.
# A request is a file C:\TesmiroHost\<name>.req holding "+i <path>" or "-i <path>"
# (a C: path); the answer is <name>.done or <name>.fail beside it.
# usage: host-helper.sh <run-dir> <command> [args...]
set -eu
run=$(realpath -m "$1")
shift
. "$run/session.env"
drive="$WINEPREFIX/drive_c"
box="$drive/TesmiroHost"
mkdir -p "$box"
rm -f "$box"/*.req "$box"/*.done "$box"/*.fail

serve() {
    while :; do
        for req in "$box"/*.req; do
            [ -e "$req" ] || continue
            read -r op path <"$req" || true
            rm -f "$req"
            answer=fail
            case "$op" in
            +i | -i)
                relative=$(printf '%s' "${path#[Cc]:\\}" | tr '\\' '/')
                case "$relative" in
                *..*) ;; # stays inside the drive
                *) chattr "$op" "$drive/$relative" 2>/dev/null && answer=done ;;
                esac
                ;;
            esac
            : >"${req%.req}.$answer"
        done
        sleep 0.05
    done
}

serve &
helper=$!
# Nothing stays immutable after the run, whatever became of the tests.
trap 'kill $helper 2>/dev/null || true; chattr -R -i "$drive/TesmiroTest" 2>/dev/null || true' EXIT
rc=0
"$@" || rc=$?
exit $rc
