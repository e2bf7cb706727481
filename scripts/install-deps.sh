#!/bin/sh
# Installs what the build and the tests need from Debian's archive. Idempotent and quiet.
set -eu
export DEBIAN_FRONTEND=noninteractive

log=$(mktemp)
trap 'rm -f "$log"' EXIT
. "$(dirname "$0")/common.sh"

PKGS="g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 wine wine64 wine32:i386 \
xvfb xauth xdotool x11-utils imagemagick nasm cmake ninja-build googletest libgtest-dev g++ locales fonts-wine \
dpkg-dev python3 debootstrap liblnk-utils pev ca-certificates procps util-linux iproute2 osslsigncode openssl e2fsprogs unzip"

missing=""
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    run dpkg --add-architecture i386
    need_update=1
fi

# deb-src for libjpeg-turbo and bookworm-backports for qemu-user 10, from the same mirror
if [ ! -f /etc/apt/sources.list.d/tesmiro.sources ]; then
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(debian_mirror "$codename" | head -1)
    if [ -z "$mirror" ]; then
        echo "install-deps: no Debian source for $codename in /etc/apt/sources.list*" >&2
        exit 1
    fi
    cat >/etc/apt/sources.list.d/tesmiro.sources <<SRC
Types: deb-src
URIs: $mirror
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $mirror
Suites: $codename-backports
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
