#include "engine/render/EarlyFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Where one coordinate of a pixel centre samples the picture: the two texels either side of it
// (clamped to the picture) and the share of the second in 256ths, as a GPU's filter weighs them.
struct Tap {
    int first = 0;
    int second = 0;
    int share = 0;
};

constexpr int kWhole = 256;
// A filtered channel's full step, and half of one of its steps, in 65536ths.
constexpr std::int64_t kOpaque = std::int64_t{255} << 16;
constexpr std::int64_t kHalfStep = 1 << 15;

Tap tapAt(float texel, int size) {
    const float position = texel - 0.5f;
    const float floor = std::floor(position);
    const int first = static_cast<int>(floor);
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1),
            static_cast<int>(std::lround((position - floor) * kWhole))};
}

// The taps of every pixel of the frame along one axis inside `[begin, begin + length)`, with
// `texelBegin + (centre - begin) * texelLength / length` as each centre's texel coordinate.
std::vector<Tap> tapsAlong(int pixels, float begin, float length, float texelBegin,
                           float texelLength, int pictureSize, int& firstPixel) {
    firstPixel = std::clamp(static_cast<int>(std::ceil(begin - 0.5f)), 0, pixels);
    const int end = std::clamp(static_cast<int>(std::ceil(begin + length - 0.5f)), 0, pixels);
    std::vector<Tap> taps;
    for (int pixel = firstPixel; pixel < end; ++pixel) {
        const float along = (pixel + 0.5f - begin) / length;
        taps.push_back(tapAt(texelBegin + along * texelLength, pictureSize));
    }
    return taps;
}

// Two rows of texels mixed by `row`'s share, in 256ths of a step of each channel, for the
// texels from `first` to `last`.
void mixRows(const std::uint8_t* upper, const std::uint8_t* lower, const Tap& row, int first,
             int last, std::vector<std::uint16_t>& mixed) {
    const std::size_t begin = static_cast<std::size_t>(first) * 4;
    const std::size_t end = static_cast<std::size_t>(last + 1) * 4;
    const int keep = kWhole - row.share;
    for (std::size_t i = begin; i < end; ++i) {
        mixed[i - begin] = static_cast<std::uint16_t>(upper[i] * keep + lower[i] * row.share);
    }
}

}  // namespace

Image EarlyFrame::draw(Size framePixels, const BandedImage& picture, const Rect& texels,
                       const Rect& destination) {
    const int width = std::max(0, static_cast<int>(framePixels.width));
    const int height = std::max(0, static_cast<int>(framePixels.height));
    Image frame(width, height, Color(0, 0, 0, 255));
    if (picture.empty() || destination.size.width <= 0 || destination.size.height <= 0) {
        return frame;
    }
    int firstColumn = 0;
    int firstRow = 0;
    const std::vector<Tap> columns =
        tapsAlong(width, destination.minX(), destination.size.width, texels.minX(),
                  texels.size.width, picture.width(), firstColumn);
    const std::vector<Tap> rows =
        tapsAlong(height, destination.minY(), destination.size.height, texels.minY(),
                  texels.size.height, picture.height(), firstRow);
    if (columns.empty()) {
        return frame;
    }
    // Filtered down each column, then along the row: the same bilinear mix, in two passes.
    const int firstTexel = columns.front().first;
    const int lastTexel = columns.back().second;
    std::vector<std::uint16_t> mixed(static_cast<std::size_t>(lastTexel - firstTexel + 1) * 4);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        mixRows(picture.row(rows[r].first), picture.row(rows[r].second), rows[r], firstTexel,
                lastTexel, mixed);
        std::uint8_t* out =
            frame.data() + (static_cast<std::size_t>(firstRow + r) * width + firstColumn) * 4;
        for (const Tap& column : columns) {
            const std::uint16_t* left = mixed.data() + (column.first - firstTexel) * 4;
            const std::uint16_t* right = mixed.data() + (column.second - firstTexel) * 4;
            const int keep = kWhole - column.share;
            // Straight colour filtered, then laid over black by its filtered alpha (most of a
            // picture is opaque, where that is the colour itself).
            const std::int64_t alpha = left[3] * keep + right[3] * column.share;
            for (int channel = 0; channel < 3; ++channel) {
                const std::int64_t colour = left[channel] * keep + right[channel] * column.share;
                out[channel] = static_cast<std::uint8_t>(
                    alpha == kOpaque ? (colour + kHalfStep) >> 16
                                     : (colour * alpha + kOpaque * kHalfStep) / (kOpaque << 16));
            }
            out += 4;
        }
    }
    return frame;
}

}  // namespace engine
