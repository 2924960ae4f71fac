#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// A picture in memory: `width()` x `height()` pixels, four bytes each (red, green, blue, alpha;
// straight alpha), rows from the top. A plain value: copies own their pixels. Renderers turn it
// into a Texture; the capture turns a frame back into one and saves it.
class Image {
  public:
    Image() = default;
    Image(int width, int height, Color fill = Color(0, 0, 0, 0));

    // A file claiming more pixels than this (4096 x 4096, 64 MiB decoded) is refused before its
    // pixels are decoded: its header alone would otherwise have the memory taken.
    static constexpr std::uint64_t kMostPixels = 4096ull * 4096ull;

    // A PNG file (its size is read from its header first); nothing when the file is missing,
    // not a PNG, larger than kMostPixels or unreadable.
    static std::optional<Image> load(const std::string& path);
    // The same, shrunk (as shrunkTo) to `scale()` of its size, rounded up, when that is below 1,
    // as its rows are inflated, so that the whole picture is not held (an interlaced file is
    // read whole first); `scale` is asked once the file's header is read. `fullSize`, when
    // given, gets the file's size.
    static std::optional<Image> load(const std::string& path, const std::function<float()>& scale,
                                     Size* fullSize);
    // Why `load` refuses `path` without decoding it, in words; empty when it would try.
    static std::string refusal(const std::string& path);
    // Writes a PNG file (whole, or not at all: see FileReplacement); false when it cannot be
    // written or the image is empty.
    bool savePng(const std::string& path) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Row-major bytes, 4 * width per row, no padding.
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* data() { return pixels_.data(); }

    // The picture made smaller, to `width` x `height` pixels (each at most this one's and at
    // least 1): every new pixel is the average of the area of this picture it covers, its
    // colours weighted by their alpha so that transparent pixels lend no colour to the edges.
    Image shrunkTo(int width, int height) const;

    // (x, y) counted from the top-left; the caller keeps them inside the picture.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
