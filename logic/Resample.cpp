#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace picture {

namespace {

// For each destination position along one axis: the first source index and its weights.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

std::vector<Taps> AxisTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    const double radius = std::max(1.0, scale);
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int lo = static_cast<int>(std::floor(centre - radius)) + 1;
        const int hi = static_cast<int>(std::ceil(centre + radius)) - 1;
        Taps& t = taps[static_cast<std::size_t>(i)];
        t.first = lo;
        double sum = 0;
        for (int s = lo; s <= hi; ++s) {
            const double w = std::max(0.0, 1.0 - std::fabs(s - centre) / radius);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (sum > 0)
            for (float& w : t.weights) w = static_cast<float>(w / sum);
    }
    return taps;
}

int Clamp(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

} // namespace

void ResampleBgr(const BgrImage& src, std::uint8_t* dst, int width, int height, std::size_t stride) {
    if (src.width <= 0 || src.height <= 0 || width <= 0 || height <= 0) return;
    const std::vector<Taps> across = AxisTaps(src.width, width);
    const std::vector<Taps> down = AxisTaps(src.height, height);

    // Horizontal pass into floats, then vertical pass into bytes.
    std::vector<float> rows(static_cast<std::size_t>(src.height) * static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < src.height; ++y) {
        const std::uint8_t* in = src.bits + static_cast<std::size_t>(y) * src.stride;
        float* out = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
        for (int x = 0; x < width; ++x) {
            const Taps& t = across[static_cast<std::size_t>(x)];
            float b = 0, g = 0, r = 0;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::uint8_t* p = in + 3 * Clamp(t.first + static_cast<int>(k), src.width - 1);
                b += t.weights[k] * p[0];
                g += t.weights[k] * p[1];
                r += t.weights[k] * p[2];
            }
            out[3 * x] = b;
            out[3 * x + 1] = g;
            out[3 * x + 2] = r;
        }
    }
    for (int y = 0; y < height; ++y) {
        const Taps& t = down[static_cast<std::size_t>(y)];
        std::uint8_t* out = dst + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width * 3; ++x) {
            float v = 0;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const int row = Clamp(t.first + static_cast<int>(k), src.height - 1);
                v += t.weights[k] * rows[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) * 3 +
                                         static_cast<std::size_t>(x)];
            }
            out[x] = static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, v + 0.5f)));
        }
    }
}

} // namespace picture
