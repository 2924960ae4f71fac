#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Transform.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

namespace engine {

// One picture inside a texture, as an atlas describes it. The frame keeps its texture alive.
//
// `rect` is the region in the texture's content units (Texture::contentSize: its pixels as the
// atlas was drawn, however small the texture is held), origin at the texture's top-left, with
// the size of the picture as shown (unrotated). When `rotated` is set the picture is stored turned
// 90 degrees clockwise, so it covers rect.size.height x rect.size.width pixels of the texture.
// Trimmed pictures: `originalSize` is the size before transparent borders were cut away and
// `offset` moves the centre of the kept part away from the centre of the original (pixels, y up).
// A sprite showing the frame has `originalSize` as its content size, one pixel per scene unit.
class SpriteFrame : public Ref {
  public:
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, Rect rect, bool rotated,
                                      Point offset, Size originalSize);
    // The whole texture, untrimmed.
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Point offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

    // Where the kept part lies in the sprite's own space (origin at the bottom-left of the
    // original picture, y up).
    Rect trimmedRect() const;

    // The four corners a sprite draws, in the RenderQueue's order (bottom-left, bottom-right,
    // top-left, top-right): positions are the trimmed rectangle taken through `toScene`, texture
    // coordinates follow rotation and the flips, and every corner carries `color` (its alpha is
    // the sprite's opacity).
    void corners(const Transform& toScene, Color color, Vertex (&out)[4], bool flipX = false,
                 bool flipY = false) const;

  protected:
    SpriteFrame(RefPtr<Texture> texture, Rect rect, bool rotated, Point offset, Size originalSize);

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_;
    Point offset_;
    Size originalSize_;
};

// The corners of an untextured rectangle (0, 0, size) taken through `toScene`, in the
// RenderQueue's order; used by solid sprites and filled rectangles.
void solidCorners(Size size, const Transform& toScene, Color color, Vertex (&out)[4]);

}  // namespace engine
