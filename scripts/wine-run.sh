#!/bin/sh
# Runs a Windows program in a session made by wine-session.sh and returns its exit code.
# 64-bit programs run natively; 32-bit ones natively or through qemu, as the loader folder decides.
# usage: wine-run.sh <run-dir> <program.exe> [args...]
set -eu
run=$(realpath -m "$1")
shift
. "$run/session.env"
# Wine's own service processes outlive the program and would keep a pipe open
# for ever: the output goes through a file and is shown when the program ends.
out=$(mktemp "$run/tmp/output.XXXXXX")
rc=0
"$TESMIRO_LOADER/wine64" "$@" </dev/null >"$out" 2>&1 || rc=$?
cat "$out"
rm -f "$out"
exit $rc
