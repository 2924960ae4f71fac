/*
 * Stores a picture as separately allocated bands and maps a row to its band by dividing by
 * `bandRows_`. Writing through `row` allocates a band on demand, and `release` frees it. The two
 * conversions on an rvalue consume the picture: `shrunkTo` streams its rows through a RowShrinker,
 * and `joined` gathers them into one Image.
 */
#include "engine/render/BandedImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/render/RowShrinker.h"

namespace engine {

// `bandRows_` is at least 1 even for an empty picture, since rows are divided by it. The band
// count rounds up: 1000 rows in bands of 300 make 4 bands, the last of 100 rows.
BandedImage::BandedImage(int width, int height, int bandRows)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bandRows_(std::max(1, std::min(bandRows, height_))) {
    bands_.resize(static_cast<std::size_t>((height_ + bandRows_ - 1) / bandRows_));
}

BandedImage::BandedImage(Image whole)
    : width_(whole.width()), height_(whole.height()), bandRows_(std::max(1, whole.height())) {
    if (!whole.empty()) {
        bands_.push_back(std::move(whole));
    }
}

// At 4 bytes a pixel, 1048576 bytes hold 262 rows of width 1000. A row larger than `bytes` still
// counts as one.
int BandedImage::rowsWithin(std::size_t bytes, int width) {
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(1, width)) * 4;
    return static_cast<int>(std::clamp<std::size_t>(bytes / rowBytes, 1, 1u << 30));
}

int BandedImage::rowsOf(std::size_t band) const {
    return std::min(bandRows_, height_ - firstRow(band));
}

void BandedImage::release(std::size_t band) {
    bands_[band] = Image();
}

std::uint8_t* BandedImage::row(int y) {
    const auto index = static_cast<std::size_t>(y / bandRows_);
    Image& band = bands_[index];
    // A released band is empty too, so writing to it again allocates it anew without its old
    // pixels.
    if (band.empty()) {
        band = Image(width_, rowsOf(index));
    }
    return band.data() + static_cast<std::size_t>(y % bandRows_) * width_ * 4;
}

// Allocates nothing, unlike the writing overload, so a band never written or already released has
// no pixels to point at.
const std::uint8_t* BandedImage::row(int y) const {
    const Image& band = bands_[static_cast<std::size_t>(y / bandRows_)];
    return band.data() + static_cast<std::size_t>(y % bandRows_) * width_ * 4;
}

Color BandedImage::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// An empty picture comes back as it is, whatever size was asked for. Otherwise rows go to the
// shrinker from the top down, straight from the bands, so each band must have been written.
BandedImage BandedImage::shrunkTo(int width, int height, std::size_t bandBytes) && {
    if (empty()) {
        return std::move(*this);
    }
    RowShrinker shrinker(width_, height_, width, height, rowsWithin(bandBytes, width));
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        const int rows = rowsOf(band);
        for (int y = 0; y < rows; ++y) {
            shrinker.addRow(bands_[band].data() + static_cast<std::size_t>(y) * width_ * 4);
        }
        release(band);
    }
    return shrinker.finish();
}

Image BandedImage::joined() && {
    if (bands_.size() == 1) {
        return std::move(bands_.front());
    }
    Image whole(width_, height_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        // This calls the writing overload of `row`, so a band never written is allocated here
        // before it is copied.
        std::memcpy(whole.data() + static_cast<std::size_t>(y) * rowBytes, row(y), rowBytes);
    }
    return whole;
}

}  // namespace engine
