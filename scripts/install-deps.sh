#!/bin/sh
# Installs what the build and the tests need from Debian's archive. Idempotent and quiet.
set -eu
export DEBIAN_FRONTEND=noninteractive

log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() { "$@" >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }; }

PKGS="g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 wine wine64 wine32:i386 \
xvfb xauth xdotool x11-utils imagemagick nasm cmake ninja-build googletest fonts-wine \
dpkg-dev python3 liblnk-utils pev ca-certificates procps util-linux"

missing=""
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    run dpkg --add-architecture i386
    need_update=1
fi

# deb-src for libjpeg-turbo and bookworm-backports for qemu-user 10
if [ ! -f /etc/apt/sources.list.d/tesmiro.sources ]; then
    cat >/etc/apt/sources.list.d/tesmiro.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    need_update=1
fi

for p in $PKGS; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ] || [ "$need_update" = 1 ]; then
    run apt-get update -q
fi
if [ -n "$missing" ]; then
    run apt-get install -y -q --no-install-recommends $missing
fi
