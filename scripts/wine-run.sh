#!/bin/sh
# Runs a Windows program in a session made by wine-session.sh and returns its exit code.
# 64-bit programs run natively; 32-bit ones natively or through qemu, as the loader folder decides.
# usage: wine-run.sh <run-dir> <program.exe> [args...]
set -eu
run=$(realpath -m "$1")
shift
. "$run/session.env"
exec "$TESMIRO_LOADER/wine64" "$@"
