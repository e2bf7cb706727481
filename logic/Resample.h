// Smooth resizing of 24-bit BGR rows, for pictures shown on displays other than 96 dpi.
#pragma once
#include <cstddef>
#include <cstdint>

namespace picture {

struct BgrImage {
    const std::uint8_t* bits;
    int width, height;
    std::size_t stride; // bytes from one row to the next
};

// Resizes src into dst (width x height, rows stride bytes apart) with a tent
// filter that widens when shrinking, so both directions stay smooth.
void ResampleBgr(const BgrImage& src, std::uint8_t* dst, int width, int height, std::size_t stride);

} // namespace picture
