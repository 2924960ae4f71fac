#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/BandedImage.h"
#include "engine/render/Image.h"

namespace engine {

// A first frame drawn on the processor, for a window to show while its GL renderer comes up:
// an area of a picture drawn over black into a rectangle of the frame, sampled as the renderer
// samples a texture (bilinear between texel centres, clamped at the picture's edges, straight
// alpha filtered and then laid over black), so that the renderer's own first frame, drawn over
// it a moment later, changes nothing the eye can see.
class EarlyFrame {
  public:
    // `framePixels` wide and high, opaque; `texels` is the area of `picture` (its pixels, origin
    // top-left) drawn into `destination` (the frame's pixels, origin top-left). Pixels whose
    // centres fall outside `destination` stay black.
    static Image draw(Size framePixels, const BandedImage& picture, const Rect& texels,
                      const Rect& destination);
};

}  // namespace engine
