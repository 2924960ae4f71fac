/*
 * Holds a picture as one block of bytes and moves it to and from PNG files. Loading goes through
 * PngReader, whose bands are joined into that one block; shrinking feeds the rows to a RowShrinker
 * and joins its bands the same way. Saving lets libpng write a temporary file that then takes the
 * place of the target.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <utility>

#include "engine/base/FileReplacement.h"
#include "engine/render/PngReader.h"
#include "engine/render/RowShrinker.h"

namespace engine {

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // Negative sizes have become 0 by now, so such an image has no bytes and is empty. The cast
    // comes first so that the product is worked out in size_t, not int.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

std::optional<Image> Image::load(const std::string& path) {
    return load(
        path, [] { return 1.0f; }, nullptr);
}

std::optional<Image> Image::load(const std::string& path, const std::function<float()>& scale,
                                 Size* fullSize) {
    std::optional<BandedImage> read = PngReader::read(path, scale, fullSize, SIZE_MAX);
    if (!read) {
        return std::nullopt;
    }
    return std::move(*read).joined();
}

std::string Image::refusal(const std::string& path) {
    return PngReader::refusal(path);
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    FileReplacement file(path);
    const bool written = png_image_write_to_file(&image, file.temporaryPath().c_str(), 0,
                                                 pixels_.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // A failed write stops before the commit, so the unfinished temporary file does not replace
    // the target.
    return written && file.commit();
}

Image Image::shrunkTo(int width, int height) const {
    if (empty()) {
        return *this;
    }
    RowShrinker shrinker(width_, height_, width, height);
    for (int y = 0; y < height_; ++y) {
        shrinker.addRow(pixels_.data() + static_cast<std::size_t>(y) * width_ * 4);
    }
    return shrinker.finish().joined();
}

Color Image::pixel(int x, int y) const {
    // Row offset plus column, times four bytes: in a picture 10 wide, (3, 2) starts at byte 92.
    // Nothing checks the range.
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color color) {
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace engine
