#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/BandedImage.h"

namespace engine {

// Reads PNG files of every kind (palettes, grey, 16-bit channels, interlaced) as pictures of
// four bytes a pixel, red first, straight alpha.
class PngReader {
  public:
    // Called with the picture being read and a band of it once all the band's rows are in, band
    // after band, while the rest is still to be read; it may release the band.
    using BandSink = std::function<void(BandedImage& picture, std::size_t band)>;

    // The picture of `path` in bands of at most `bandBytes`, shrunk (as Image::shrunkTo) to
    // `scale()` of its size, rounded up, when that is below 1; `scale` is asked once the file's
    // header is read. A picture shrunk is taken row by row as libpng inflates it, so that it is
    // never held whole at its full size (an interlaced file, whose rows come in several passes,
    // is read whole first). Nothing when the file is missing, not a PNG, larger than
    // Image::kMostPixels or damaged, even when `whenBand` has had bands of it before the damage
    // showed. `fullSize`, when given, gets the file's size.
    static std::optional<BandedImage> read(const std::string& path,
                                           const std::function<float()>& scale, Size* fullSize,
                                           std::size_t bandBytes, const BandSink& whenBand = {});
    // Why `read` refuses `path` without decoding it, in words; empty when it would try.
    static std::string refusal(const std::string& path);
};

}  // namespace engine
