#!/bin/sh
# Cross-builds libjpeg-turbo (Debian source package) and GoogleTest (Debian's
# /usr/src/googletest) as static libraries for one target, once per build folder.
# usage: build-deps.sh <i686|x86_64> <deps-dir>
set -eu
arch=$1
deps=$(realpath -m "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
prefix="$deps/$arch"
toolchain="$root/cmake/toolchain-$arch.cmake"
log="$deps/build-$arch.log"
mkdir -p "$deps"
: >"$log"
run() { "$@" >>"$log" 2>&1 || { echo "build-deps: failed: $*" >&2; tail -40 "$log" >&2; exit 1; }; }

if [ ! -f "$deps/src/.fetched" ]; then
    rm -rf "$deps/src" && mkdir -p "$deps/src"
    (cd "$deps/src" && run apt-get source -q libjpeg-turbo)
    touch "$deps/src/.fetched"
fi
jpegsrc=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)

if [ ! -f "$prefix/.jpeg-done" ]; then
    rm -rf "$deps/build-jpeg-$arch"
    run cmake -S "$jpegsrc" -B "$deps/build-jpeg-$arch" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_SIMD=ON -DWITH_TURBOJPEG=OFF
    run cmake --build "$deps/build-jpeg-$arch"
    run cmake --install "$deps/build-jpeg-$arch"
    touch "$prefix/.jpeg-done"
fi

if [ ! -f "$prefix/.gtest-done" ]; then
    rm -rf "$deps/build-gtest-$arch"
    run cmake -S /usr/src/googletest -B "$deps/build-gtest-$arch" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    run cmake --build "$deps/build-gtest-$arch"
    run cmake --install "$deps/build-gtest-$arch"
    touch "$prefix/.gtest-done"
fi
rm -f "$log"
