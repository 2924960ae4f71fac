#pragma once

#include <algorithm>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A picture the renderer can draw from, `width()` x `height()` pixels. Made by a Renderer from
// an Image; sprites, labels and sprite frames share it through RefPtr. The renderer that made it
// owns the backend object behind `handle()` and frees it when the texture is deleted.
//
// A picture may be held smaller than it was drawn (scaled down to the window it is shown in):
// `contentSize()` is then the size it was drawn at, in which its sprite frames are measured,
// and texture coordinates are taken against it. Unless set it is the size in pixels.
class Texture : public Ref {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    void* handle() const { return handle_; }

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    // Pixels per unit of the content size (the smaller of the two axes' ratios).
    float scale() const;

    // Where solid quads may sample this texture so that they join its batches: the texture
    // coordinates of the middle of a white, fully opaque square (at least 2 x 2 pixels, so that
    // linear filtering reads only white). Nothing when the texture carries no such square.
    const std::optional<Point>& solidTexel() const { return solidTexel_; }
    void setSolidTexel(Point texCoord) { solidTexel_ = texCoord; }

    // Differs between any two textures and changes whenever the pixels of this one do, so that
    // a frame can tell whether what it drew from a texture is still what is on screen.
    unsigned long stamp() const { return stamp_; }
    void pixelsChanged() { stamp_ = nextStamp(); }

  protected:
    Texture(int width, int height, void* handle)
        : width_(width),
          height_(height),
          handle_(handle),
          stamp_(nextStamp()),
          contentSize_(static_cast<float>(width), static_cast<float>(height)) {}

    // For the renderer that made it: the texture now holds other pixels, of another size, in
    // another backend object (the old one is the renderer's to free). The content size stays.
    void replaced(int width, int height, void* handle) {
        width_ = width;
        height_ = height;
        handle_ = handle;
        pixelsChanged();
    }

  private:
    static unsigned long nextStamp() {
        static unsigned long last = 0;
        return ++last;
    }

    int width_;
    int height_;
    void* handle_;
    unsigned long stamp_;
    Size contentSize_;
    std::optional<Point> solidTexel_;
};

inline float Texture::scale() const {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) {
        return 1.0f;
    }
    return std::min(static_cast<float>(width_) / contentSize_.width,
                    static_cast<float>(height_) / contentSize_.height);
}

}  // namespace engine
