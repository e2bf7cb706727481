#!/bin/bash
# Builds both targets' programs from a clean export of the current commit and
# writes what a packager ships: tesmiro-<version>-win32.zip (the deliverable),
# tesmiro-<version>-win64.zip and SHA256SUMS, into build/release/ (or the folder
# given). Each archive holds exactly the two programs, the deployment guide and
# the license file; two runs from the same commit give the same bytes.
# Signs both programs with Authenticode first when TESMIRO_SIGN_CERT and
# TESMIRO_SIGN_KEY name a code-signing certificate and its key (PEM files).
# usage: package.sh [output-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/common.sh"
out=$(realpath -m "${1:-$root/build/release}")
work="$root/build/package"

# The compilers the toolchain files name (${TRIPLE}-gcc-…, ${TRIPLE}-g++-…), for both targets.
for arch in i686 x86_64; do
    for compiler in $(sed -n 's/^set(CMAKE_[A-Z]*_COMPILER \${TRIPLE}\(-[^)]*\))$/\1/p' "$root/cmake/toolchain-common.cmake"); do
        command -v "$arch-w64-mingw32$compiler" >/dev/null || {
            echo "package: $arch-w64-mingw32$compiler is missing; run ./scripts/install-deps.sh (as root) first" >&2
            exit 1
        }
    done
done
"$root/scripts/build-deps.sh" i686 "$root/build/deps"
"$root/scripts/build-deps.sh" x86_64 "$root/build/deps"

version=$(sed -n 's/^project(Tesmiro VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no project version in CMakeLists.txt" >&2; exit 1; }
commit=$(git -C "$root" rev-parse --short=12 HEAD)
commit_time=$(git -C "$root" log -1 --format=%ct HEAD)
if git -C "$root" tag --points-at HEAD | grep -x "v$version" >/dev/null; then release=ON; else release=OFF; fi
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "package: uncommitted changes are not packaged; building commit $commit" >&2
fi

signing=no
if [ -n "${TESMIRO_SIGN_CERT:-}" ] || [ -n "${TESMIRO_SIGN_KEY:-}" ]; then
    [ -r "${TESMIRO_SIGN_CERT:-}" ] && [ -r "${TESMIRO_SIGN_KEY:-}" ] || {
        echo "package: TESMIRO_SIGN_CERT and TESMIRO_SIGN_KEY must both name readable files" >&2
        exit 1
    }
    signing=yes
fi

# The work folder is ours alone: never remove anything else.
case "$work" in "$root"/build/package) ;; *) echo "package: unexpected work folder $work" >&2; exit 1 ;; esac
# A build of this very commit, by this script, with the same dependencies is reused:
# a second run (to sign, say) costs no rebuild.
key="$commit $release $(cat "$0" "$root"/build/deps/*/.jpeg-done "$root"/build/deps/*/.gtest-done | cksum)"
if [ "$(cat "$work/.key" 2>/dev/null)" != "$key" ]; then
    rm -rf "$work"
    mkdir -p "$work/src"
    git -C "$root" archive --format=tar HEAD | tar -x -C "$work/src"
fi
rm -rf "$work"/stage-*
mkdir -p "$out"

for t in win32:i686 win64:x86_64; do
    dir=${t%%:*}
    arch=${t##*:}
    log="$work/$dir.log"
    : >"$log"
    run cmake -S "$work/src" -B "$work/$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/src/cmake/toolchain-$arch.cmake" \
        -DTESMIRO_DEPS="$root/build/deps/$arch" -DTESMIRO_BUILD_ROOT="$root/build" \
        -DTESMIRO_COMMIT="$commit" -DTESMIRO_RELEASE="$release"
    run cmake --build "$work/$dir" --target tesmiro-setup tesmiro-system

    stage="$work/stage-$dir"
    mkdir -p "$stage"
    for exe in tesmiro-setup.exe tesmiro-system.exe; do
        if [ "$signing" = yes ]; then
            # The commit's time as the signing time keeps the bytes reproducible.
            run osslsigncode sign -certs "$TESMIRO_SIGN_CERT" -key "$TESMIRO_SIGN_KEY" -h sha256 \
                -n "Tesmiro, the Zentrova launcher" -time "$commit_time" \
                -in "$work/src/dist/$dir/$exe" -out "$stage/$exe"
        else
            cp "$work/src/dist/$dir/$exe" "$stage/$exe"
        fi
    done
    cp "$work/src/docs/deploying.md" "$work/src/LICENSE.txt" "$stage/"

    python3 - "$stage" "$out/tesmiro-$version-$dir.zip" "$commit_time" <<'PY'
import os, sys, time, zipfile
stage, archive, when = sys.argv[1], sys.argv[2], int(sys.argv[3])
# Fixed order, times and attributes: the same files give the same archive.
stamp = time.gmtime(max(when, 315532800))[:6]
with zipfile.ZipFile(archive + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sorted(os.listdir(stage)):
        info = zipfile.ZipInfo(name, stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 3
        info.external_attr = 0o100644 << 16
        with open(os.path.join(stage, name), "rb") as f:
            z.writestr(info, f.read(), compresslevel=9)
os.replace(archive + ".tmp", archive)
PY
done

echo "$key" >"$work/.key"
(cd "$out" && sha256sum "tesmiro-$version-win32.zip" "tesmiro-$version-win64.zip" >SHA256SUMS.tmp && mv SHA256SUMS.tmp SHA256SUMS)
if [ "$signing" = yes ]; then
    echo "package: programs signed with $TESMIRO_SIGN_CERT"
else
    echo "package: programs NOT signed (set TESMIRO_SIGN_CERT and TESMIRO_SIGN_KEY to sign them)"
fi
echo "package: $out/tesmiro-$version-win32.zip, $out/tesmiro-$version-win64.zip, $out/SHA256SUMS"
