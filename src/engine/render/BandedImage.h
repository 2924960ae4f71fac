#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

// A picture held as bands of whole rows from the top, each band an Image of its own, so that a
// band can be let go as soon as it is no longer wanted (once it is in its texture) while the
// rest waits. All bands but the last have the same number of rows; one band is the whole
// picture.
class BandedImage {
  public:
    BandedImage() = default;
    // `width` x `height` transparent pixels, in bands of `bandRows` rows. A band's memory is
    // taken when a row of it is first asked for to be written, so that a picture filled from
    // the top, its bands let go as they are done, never holds all of them.
    BandedImage(int width, int height, int bandRows);
    // `whole`, as one band.
    explicit BandedImage(Image whole);

    // The rows of `width` pixels that fit in `bytes`; at least one.
    static int rowsWithin(std::size_t bytes, int width);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t bandCount() const { return bands_.size(); }
    // The first row of `band` in the picture.
    int firstRow(std::size_t band) const { return static_cast<int>(band) * bandRows_; }
    int rowsOf(std::size_t band) const;
    const Image& band(std::size_t band) const { return bands_[band]; }
    // Frees the pixels of `band`, which is left empty.
    void release(std::size_t band);

    // Row `y` of the picture: 4 * width bytes. The caller keeps `y` inside it, and reads only
    // rows of bands it has written.
    std::uint8_t* row(int y);
    const std::uint8_t* row(int y) const;
    Color pixel(int x, int y) const;

    // The picture smaller (as Image::shrunkTo), in bands of at most `bandBytes`; each band here
    // is freed once it has been read.
    BandedImage shrunkTo(int width, int height, std::size_t bandBytes) &&;
    // The whole picture as one Image: moved when it is one band, its bands joined otherwise.
    Image joined() &&;

  private:
    int width_ = 0;
    int height_ = 0;
    int bandRows_ = 1;
    std::vector<Image> bands_;
};

}  // namespace engine
