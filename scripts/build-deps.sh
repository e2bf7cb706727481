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
. "$root/scripts/owned-folder.sh"
claim_folder "$deps"
: >"$log"
. "$root/scripts/common.sh"

if [ ! -f "$deps/src/.fetched" ]; then
    rm -rf "$deps/src" && mkdir -p "$deps/src"
    (cd "$deps/src" && run apt-get source -q libjpeg-turbo)
    touch "$deps/src/.fetched"
fi
jpegsrc=$(find "$deps/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)

# A build is redone when the settings it was made with change (the stamp holds them).
stamp_matches() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# Only the decoder is used, on our own pictures at their own size, once per start:
# the plain C code at -Os, without the capabilities the launcher never asks for
# (scaling, colour quantisation, float and fast DCTs, arithmetic coding, JPEGMEM,
# progressive pictures and saved markers: the two pictures are baseline and read
# whole), keeps the programs small. jmorecfg.h is the library's place for that choice.
# No unwind tables: the library's errors leave by longjmp, and no C++ exception
# ever passes through its frames (winlayer/Picture.cpp).
jpeg_flags="-DNO_GETENV -D__USE_MINGW_ANSI_STDIO=0 -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-unwind-tables"
jpeg_trim="DCT_IFAST_SUPPORTED DCT_FLOAT_SUPPORTED IDCT_SCALING_SUPPORTED UPSAMPLE_MERGING_SUPPORTED QUANT_1PASS_SUPPORTED QUANT_2PASS_SUPPORTED BLOCK_SMOOTHING_SUPPORTED D_PROGRESSIVE_SUPPORTED SAVE_MARKERS_SUPPORTED"
jpeg_config="$(basename "$jpegsrc") $(cat "$toolchain" "$root/cmake/toolchain-common.cmake" | cksum) simd=off arith=off $jpeg_flags $jpeg_trim"
if ! stamp_matches "$prefix/.jpeg-done" "$jpeg_config"; then
    rm -rf "$deps/build-jpeg-$arch" "$deps/src-jpeg-$arch"
    cp -r "$jpegsrc" "$deps/src-jpeg-$arch"
    for option in $jpeg_trim; do
        sed -i -E "s/^#define $option\b/#undef  $option/" "$deps/src-jpeg-$arch/jmorecfg.h"
    done
    run cmake -S "$deps/src-jpeg-$arch" -B "$deps/build-jpeg-$arch" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS="$jpeg_flags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
        -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_ARITH_DEC=OFF -DWITH_ARITH_ENC=OFF
    run cmake --build "$deps/build-jpeg-$arch" --target jpeg-static
    mkdir -p "$prefix/lib" "$prefix/include"
    cp "$deps/build-jpeg-$arch/libjpeg.a" "$prefix/lib/"
    cp "$deps/src-jpeg-$arch/jpeglib.h" "$deps/src-jpeg-$arch/jmorecfg.h" "$deps/src-jpeg-$arch/jerror.h" \
        "$deps/build-jpeg-$arch/jconfig.h" "$prefix/include/"
    echo "$jpeg_config" >"$prefix/.jpeg-done"
fi

# GCC 12's win32 thread model has no std::mutex: GoogleTest gets a Notification of
# its own (the tests include the same header through the gtest target).
gtest_flags="-include $root/tests/gtest/Win32Notification.h"
gtest_config="$(cat "$toolchain" "$root/cmake/toolchain-common.cmake" "$root/tests/gtest/Win32Notification.h" | cksum)"
if ! stamp_matches "$prefix/.gtest-done" "$gtest_config"; then
    rm -rf "$deps/build-gtest-$arch"
    run cmake -S /usr/src/googletest -B "$deps/build-gtest-$arch" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$gtest_flags" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
    run cmake --build "$deps/build-gtest-$arch"
    run cmake --install "$deps/build-gtest-$arch"
    echo "$gtest_config" >"$prefix/.gtest-done"
fi
rm -f "$log"
