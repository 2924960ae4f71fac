#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture: a sprite frame (a named frame of an atlas, or a whole texture file), or an
// untextured solid rectangle in the node's colour.
//
// A frame gives the sprite its content size (the frame's original, untrimmed size); trimming
// offsets and rotated frames are honoured. Setting another content size stretches the picture
// to it. A frame name or file that cannot be found leaves a sprite that draws nothing and has no
// size (the caches write one warning line). The anchor starts at the centre (0.5, 0.5).
// The sprite retains its frame.
class Sprite : public Node {
  public:
    // An untextured sprite without size; `setTextureRect` gives it one.
    static Sprite* create();
    static Sprite* createWithFrameName(const std::string& frameName);
    static Sprite* createWithFrame(SpriteFrame* frame);
    static Sprite* createWithFile(const std::string& file);
    // An untextured rectangle of `size` in `color`, its alpha taken as the opacity.
    static Sprite* createSolid(Color color, Size size);

    // Shows another frame and takes its size; nullptr leaves an empty sprite.
    void setSpriteFrame(SpriteFrame* frame);
    // False (and nothing changes) when the cache has no such frame.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    const std::string& frameName() const { return frameName_; }

    // Makes the sprite an untextured solid rectangle of `rect.size` (the origin is not used:
    // there is no texture to take it from).
    void setTextureRect(const Rect& rect);
    bool isSolid() const { return solid_; }

    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }

    std::string description() const override;

  protected:
    Sprite();
    void draw(RenderQueue& queue, const Transform& toScene, Color color) override;

  private:
    RefPtr<SpriteFrame> frame_;
    std::string frameName_;
    bool solid_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
