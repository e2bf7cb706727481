// Resizing keeps a plain colour plain and an ordered gradient ordered, writes only
// inside the destination rows, in both directions and at odd sizes.
#include "Resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Picture {
    int width, height;
    std::size_t stride;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, std::size_t padding = 0)
        : width(w), height(h), stride(static_cast<std::size_t>(w) * 3 + padding),
          bytes(stride * static_cast<std::size_t>(h), 0xAB) {}
    std::uint8_t* At(int x, int y) { return &bytes[static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x)]; }
    picture::BgrImage View() const { return {bytes.data(), width, height, stride}; }
};

struct SizeCase {
    int fromW, fromH, toW, toH;
};

TEST(ResampleBgr, PlainColourStaysPlainAndPaddingIsUntouched) {
    const SizeCase cases[] = {{1, 1, 7, 5}, {640, 2, 3, 9}, {10, 10, 10, 10}, {5, 3, 960, 1}, {3, 7, 2, 11}};
    for (const SizeCase& c : cases) {
        Picture src(c.fromW, c.fromH, 1);
        for (int y = 0; y < c.fromH; ++y)
            for (int x = 0; x < c.fromW; ++x) {
                std::uint8_t* p = src.At(x, y);
                p[0] = 10, p[1] = 128, p[2] = 250;
            }
        Picture dst(c.toW, c.toH, 2); // padding stays 0xAB
        picture::ResampleBgr(src.View(), dst.bytes.data(), c.toW, c.toH, dst.stride);
        for (int y = 0; y < c.toH; ++y) {
            for (int x = 0; x < c.toW; ++x) {
                const std::uint8_t* p = dst.At(x, y);
                ASSERT_EQ((std::vector<int>{10, 128, 250}), (std::vector<int>{p[0], p[1], p[2]}))
                    << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH << " at " << x << "," << y;
            }
            ASSERT_EQ(0xAB, dst.bytes[static_cast<std::size_t>(y) * dst.stride + 3 * static_cast<std::size_t>(c.toW)]);
            ASSERT_EQ(0xAB, dst.bytes[static_cast<std::size_t>(y) * dst.stride + 3 * static_cast<std::size_t>(c.toW) + 1]);
        }
    }
}

TEST(ResampleBgr, AGradientStaysInOrderEitherWay) {
    for (int to : {3, 17, 64}) {
        Picture src(16, 1);
        for (int x = 0; x < 16; ++x) src.At(x, 0)[0] = src.At(x, 0)[1] = src.At(x, 0)[2] = static_cast<std::uint8_t>(x * 16);
        Picture dst(to, 1);
        picture::ResampleBgr(src.View(), dst.bytes.data(), to, 1, dst.stride);
        for (int x = 1; x < to; ++x) EXPECT_LE(dst.At(x - 1, 0)[1], dst.At(x, 0)[1]) << "to " << to << " at " << x;
        EXPECT_LT(dst.At(0, 0)[1], dst.At(to - 1, 0)[1]);
    }
}

// Smoothing, not picking: shrunk 2:1, a one-pixel checkerboard of black and white
// becomes an even grey everywhere (nearest-neighbour would keep black or white).
TEST(ResampleBgr, AOnePixelCheckerboardShrunkByHalfIsMidGrey) {
    const SizeCase cases[] = {{16, 16, 8, 8}, {32, 8, 16, 4}};
    for (const SizeCase& c : cases) {
        Picture src(c.fromW, c.fromH);
        for (int y = 0; y < c.fromH; ++y)
            for (int x = 0; x < c.fromW; ++x) {
                std::uint8_t* p = src.At(x, y);
                p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            }
        Picture dst(c.toW, c.toH);
        picture::ResampleBgr(src.View(), dst.bytes.data(), c.toW, c.toH, dst.stride);
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x)
                for (int channel = 0; channel < 3; ++channel) {
                    const int v = dst.At(x, y)[channel];
                    ASSERT_GE(v, 112) << c.fromW << "x" << c.fromH << " at " << x << "," << y;
                    ASSERT_LE(v, 143) << c.fromW << "x" << c.fromH << " at " << x << "," << y;
                }
    }
}

TEST(ResampleBgr, NothingIsWrittenForAnEmptySize) {
    Picture src(4, 4);
    std::uint8_t guard = 0xAB;
    picture::ResampleBgr(src.View(), &guard, 0, 3, 0);
    picture::ResampleBgr({src.bytes.data(), 0, 4, src.stride}, &guard, 3, 3, 9);
    EXPECT_EQ(0xAB, guard);
}

} // namespace
