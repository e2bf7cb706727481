#!/bin/sh
# Prepares, once per build folder, what runs Windows programs here:
#  - a Wine loader folder in which 32-bit processes go through qemu-user 10 when
#    this kernel cannot run 32-bit code (and run natively where it can);
#  - a template Wine prefix that every test run copies.
# usage: wine-tools.sh <build-root>
set -eu
root=$(realpath -m "$1")
tools="$root/tools"
. "$(dirname "$0")/owned-folder.sh"
claim_folder "$root"
mkdir -p "$tools" "$root/home" "$root/tmp"
log="$tools/setup.log"
: >"$log"
. "$(dirname "$0")/common.sh"

loader="$tools/wine/lib/wine"
if [ ! -x "$loader/wine64" ]; then
    rm -rf "$tools/wine"
    mkdir -p "$loader" "$tools/wine/lib/i386-linux-gnu" "$tools/wine/lib/x86_64-linux-gnu" "$tools/wine/share"
    cp /usr/lib/wine/wine64 "$loader/wine64"
    ln -s /usr/lib/wine/wineserver64 "$loader/wineserver"
    ln -s /usr/lib/i386-linux-gnu/wine "$tools/wine/lib/i386-linux-gnu/wine"
    ln -s /usr/lib/x86_64-linux-gnu/wine "$tools/wine/lib/x86_64-linux-gnu/wine"
    ln -s /usr/share/wine "$tools/wine/share/wine"
    if [ ! -e /usr/lib/wine/wine ]; then
        : # a 64-bit-only Wine (the Wine 10 lane runs only the 64-bit build)
    elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
        cp /usr/lib/wine/wine "$loader/wine"
    else
        # Wine starts every new 32-bit process through dirname(exe)/wine: this wrapper.
        if [ ! -x "$tools/qemu/qemu-i386" ]; then
            mkdir -p "$tools/qemu/deb"
            (cd "$tools/qemu/deb" && run apt-get download -q -t bookworm-backports qemu-user)
            run dpkg-deb -x "$(ls "$tools"/qemu/deb/qemu-user_*.deb | head -1)" "$tools/qemu/x"
            cp "$tools/qemu/x/usr/bin/qemu-i386" "$tools/qemu/qemu-i386"
            rm -rf "$tools/qemu/x" "$tools/qemu/deb"
        fi
        cp /usr/lib/wine/wine "$loader/wine.bin"
        printf '#!/bin/sh\nexec "%s" -0 "$0" "%s" "$@"\n' "$tools/qemu/qemu-i386" "$loader/wine.bin" >"$loader/wine"
        chmod +x "$loader/wine"
    fi
fi

template="$root/wine/template"
if [ ! -f "$template/.ready" ]; then
    rm -rf "$template"
    mkdir -p "$root/wine"
    export WINEPREFIX="$template" WINEDEBUG="$TESMIRO_WINEDEBUG" WINEDLLOVERRIDES="$TESMIRO_WINEDLLOVERRIDES"
    export HOME="$root/home" TMPDIR="$root/tmp" XDG_CONFIG_HOME="$root/home/.config" \
        XDG_DATA_HOME="$root/home/.local/share" XDG_CACHE_HOME="$root/home/.cache" DISPLAY=
    run "$loader/wine64" wineboot -i
    # No window manager under Xvfb: unmanaged windows, or every hide waits 2 s.
    run "$loader/wine64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
    # A crash prints its backtrace instead of waiting on a dialog nobody will close.
    run "$loader/wine64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    # Warms the 32-bit side of the prefix once, so no test run pays for it.
    [ ! -e "$loader/wine" ] || run "$loader/wine" reg query 'HKCU\Software\Wine\X11 Driver'
    run "$loader/wine64" wineboot -s
    WINEPREFIX="$template" "$loader/wineserver" -w
    cp /usr/share/wine/fonts/*.ttf "$template/drive_c/windows/Fonts/"
    touch "$template/.ready"
fi
# The locales the locale tests run in, compiled here so no machine needs them installed.
for locale in en_US de_DE ja_JP; do
    [ -f "$root/locales/$locale.UTF-8/LC_TIME" ] || { mkdir -p "$root/locales" && run localedef -i "$locale" -f UTF-8 "$root/locales/$locale.UTF-8"; }
done
rm -f "$log"
