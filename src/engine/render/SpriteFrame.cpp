/*
 * Turns an atlas entry into the four vertices of a quad. The trimmed rectangle gives the positions
 * in the sprite's own space, and the region in the texture gives the coordinates, which are then
 * rearranged for rotation and flips. Positions have y up while texture coordinates have v down, so
 * top corners take the smaller v.
 */
#include "engine/render/SpriteFrame.h"

#include <utility>

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, Rect rect, bool rotated,
                                        Point offset, Size originalSize) {
    RefPtr<SpriteFrame> frame(
        new SpriteFrame(std::move(texture), rect, rotated, offset, originalSize));
    // Drops the reference that comes with creation, leaving the RefPtr's own to keep the frame
    // alive.
    frame->release();
    return frame;
}

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture) {
    // The size is read before the texture is moved away; a null texture gives an empty frame.
    Size size = texture ? texture->contentSize() : Size();
    return create(std::move(texture), Rect(Point(), size), false, Point(), size);
}

SpriteFrame::SpriteFrame(RefPtr<Texture> texture, Rect rect, bool rotated, Point offset,
                         Size originalSize)
    : texture_(std::move(texture)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {}

// Centres the kept part in the original, then shifts it: 60x40 kept from 100x80 with offset (5,
// -10) lies at (20 + 5, 20 - 10) = (25, 10).
Rect SpriteFrame::trimmedRect() const {
    float x = (originalSize_.width - rect_.size.width) * 0.5f + offset_.x;
    float y = (originalSize_.height - rect_.size.height) * 0.5f + offset_.y;
    return {x, y, rect_.size.width, rect_.size.height};
}

void SpriteFrame::corners(const Transform& toScene, Color color, Vertex (&out)[4], bool flipX,
                          bool flipY) const {
    Rect local = trimmedRect();
    out[0].position = toScene.apply(Point(local.minX(), local.minY()));
    out[1].position = toScene.apply(Point(local.maxX(), local.minY()));
    out[2].position = toScene.apply(Point(local.minX(), local.maxY()));
    out[3].position = toScene.apply(Point(local.maxX(), local.maxY()));

    const Size content = texture_ ? texture_->contentSize() : Size();
    // A missing or empty texture divides by 1 instead of by zero.
    float texW = content.width > 0 ? content.width : 1.0f;
    float texH = content.height > 0 ? content.height : 1.0f;
    // Region occupied in the texture (rotated pictures lie on their side).
    float regionW = rotated_ ? rect_.size.height : rect_.size.width;
    float regionH = rotated_ ? rect_.size.width : rect_.size.height;
    // A rotated 60x40 picture at (10, 20) in a 200x100 texture covers 40x60 there, giving u from
    // 0.05 to 0.25 and v from 0.2 to 0.8.
    float u0 = rect_.origin.x / texW;
    float v0 = rect_.origin.y / texH;
    float u1 = (rect_.origin.x + regionW) / texW;
    float v1 = (rect_.origin.y + regionH) / texH;

    // Texture coordinates of the picture's bottom-left, bottom-right, top-left, top-right.
    Point bl, br, tl, tr;
    if (rotated_) {
        // Turned clockwise: the picture's top-left lies at the region's top-right.
        tl = Point(u1, v0);
        tr = Point(u1, v1);
        bl = Point(u0, v0);
        br = Point(u0, v1);
    } else {
        tl = Point(u0, v0);
        tr = Point(u1, v0);
        bl = Point(u0, v1);
        br = Point(u1, v1);
    }
    // Flips exchange texture coordinates and leave the positions alone; both together turn the
    // picture by 180 degrees.
    if (flipX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (flipY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    out[0].texCoord = bl;
    out[1].texCoord = br;
    out[2].texCoord = tl;
    out[3].texCoord = tr;
    for (Vertex& v : out) {
        v.color = color;
    }
}

// The texture coordinate is reset as well, so a reused array keeps none from an earlier picture.
void solidCorners(Size size, const Transform& toScene, Color color, Vertex (&out)[4]) {
    out[0].position = toScene.apply(Point(0, 0));
    out[1].position = toScene.apply(Point(size.width, 0));
    out[2].position = toScene.apply(Point(0, size.height));
    out[3].position = toScene.apply(Point(size.width, size.height));
    for (Vertex& v : out) {
        v.color = color;
        v.texCoord = Point();
    }
}

}  // namespace engine
