#!/bin/sh
# Runs a command under Debian 13's Wine 10: in a chroot that is built once with
# debootstrap, from the Debian archive this machine's apt already uses, and cached
# under build/wine10/system. The work tree is mounted at its own path inside, so
# every path stays valid. The command runs in a mount and network namespace of its
# own: what is mounted for it, and its ports, are gone when it ends, however it ends.
# usage: wine10.sh <command> [args...]   (run from anywhere; the command starts in the work tree)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
system="$root/build/wine10/system"
suite=trixie
packages="wine wine64 fonts-wine xvfb xauth cmake python3 iproute2 procps e2fsprogs locales util-linux"

if [ -z "${TESMIRO_WINE10_NS:-}" ]; then
    . "$root/scripts/owned-folder.sh"
    claim_folder "$root/build/wine10"
    if [ ! -f "$system/.ready" ]; then
        log="$root/build/wine10/system.log"
        : >"$log"
        mirror=$(debian_mirror "$(. /etc/os-release && echo "$VERSION_CODENAME")" | head -1)
        [ -n "$mirror" ] || { echo "wine10: no Debian source in /etc/apt/sources.list*" >&2; exit 1; }
        echo "== Wine 10: building the $suite system (once)"
        rm -rf "$system"
        # A system rebuilt whenever it is incomplete needs no syncing of each file,
        # and the tests read no documentation: dpkg skips both, in debootstrap's own
        # installs too.
        mkdir -p "$system/etc/dpkg/dpkg.cfg.d"
        printf '%s\n' force-unsafe-io 'path-exclude=/usr/share/doc/*' 'path-exclude=/usr/share/man/*' \
            'path-exclude=/usr/share/info/*' >"$system/etc/dpkg/dpkg.cfg.d/tesmiro"
        run debootstrap --variant=minbase "$suite" "$system" "$mirror"
        TESMIRO_WINE10_NS=install TESMIRO_WINE10_MIRROR="$mirror" \
            unshare -m "$0" sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $packages && apt-get clean" \
            >>"$log" 2>&1 || { echo "wine10: installing $packages failed" >&2; tail -40 "$log" >&2; exit 1; }
        # The archive's address stays in no file: each build reads it afresh.
        rm -f "$system/etc/apt/sources.list"
        touch "$system/.ready"
    fi
    exec env TESMIRO_WINE10_NS=run unshare -m -n "$0" "$@"
fi

# Inside the namespaces: mounts that vanish with them (also unmounted on the way out).
mounted=""
unmount() { for m in $mounted; do umount -l "$m" 2>/dev/null || true; done; }
trap unmount EXIT
mount_in() { # mount_in <target> <mount args...>
    target=$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted="$target $mounted"
}
mount_in "$system/proc" -t proc proc
mount_in "$system/sys" --rbind /sys
mount_in "$system/dev" --rbind /dev
mount_in "$system/dev/pts" -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in "$system/dev/shm" -t tmpfs tmpfs
work=/
if [ "$TESMIRO_WINE10_NS" = install ]; then
    printf 'deb %s %s main\n' "$TESMIRO_WINE10_MIRROR" "$suite" >"$system/etc/apt/sources.list"
    cp /etc/resolv.conf "$system/etc/resolv.conf" 2>/dev/null || true
else
    ip link set lo up
    mount_in "$system$root" --bind "$root"
    work=$root
    # Wine 10 aborts when TMPDIR is set unless the user's runtime folder exists.
    mkdir -p "$system/run/user/$(id -u)"
fi
rc=0
chroot "$system" /usr/bin/env -u TESMIRO_WINE10_NS PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    sh -c 'cd "$0" && exec "$@"' "$work" "$@" || rc=$?
exit $rc
