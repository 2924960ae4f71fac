/*
 * Keeps a sprite in one of three states, solid, framed or empty, and turns that state into a
 * single textured or plain quad. The setters switch state by changing the frame, the solid flag,
 * the name and the content size together; the factories build on create and those setters. Drawing
 * then reads only the state and the content size.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createSolid(Color color, Size size) {
    Sprite* sprite = create();
    sprite->setTextureRect(Rect(0.0f, 0.0f, size.width, size.height));
    // The alpha goes to the opacity alone, so it is not applied twice: (255, 0, 0, 128) becomes
    // colour (255, 0, 0, 255) with opacity 128.
    sprite->setColor(Color(color.r, color.g, color.b, 255));
    sprite->setOpacity(color.a);
    return sprite;
}

Sprite* Sprite::createWithFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frameName);
    // Set again here so that the sprite keeps the requested name even when the lookup found no
    // frame.
    sprite->frameName_ = frameName;
    return sprite;
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithFile(const std::string& file) {
    Sprite* sprite = create();
    if (Texture* texture = TextureCache::shared().texture(file)) {
        sprite->setSpriteFrame(SpriteFrame::create(RefPtr<Texture>(texture)).get());
    }
    // Must follow setSpriteFrame, which clears the name.
    sprite->frameName_ = file;
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    solid_ = false;
    // The name belongs to the previous frame; callers that know the new one set it afterwards.
    frameName_.clear();
    setContentSize(frame ? frame->originalSize() : Size());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().frame(frameName);
    if (!frame) {
        return false;
    }
    setSpriteFrame(frame);
    frameName_ = frameName;
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    frame_ = nullptr;
    frameName_.clear();
    solid_ = true;
    setContentSize(rect.size);
}

void Sprite::draw(RenderQueue& queue, const Transform& toScene, Color color) {
    Size size = contentSize();
    if (color.a == 0 || size.width == 0 || size.height == 0) {
        return;
    }
    Vertex corners[4];
    if (solid_) {
        solidCorners(size, toScene, color, corners);
        queue.addQuad(nullptr, corners);
        return;
    }
    // An empty sprite can still have been given a content size, so the size check above does not
    // cover it.
    if (!frame_) {
        return;
    }
    // The frame is laid out in its original size; the content size stretches it.
    Size original = frame_->originalSize();
    // A frame of 100 by 50 in a content size of 200 by 50 gives a = 2 and d = 1. An original side
    // of 0 keeps the scale at 1 instead of dividing by zero.
    Transform stretch;
    stretch.a = original.width > 0 ? size.width / original.width : 1.0f;
    stretch.d = original.height > 0 ? size.height / original.height : 1.0f;
    frame_->corners(stretch.then(toScene), color, corners, flipX_, flipY_);
    queue.addQuad(frame_->texture(), corners);
}

std::string Sprite::description() const {
    std::string kind = solid_ ? "solid" : frame_ ? "frame=\"" + frameName_ + "\"" : "empty";
    return Node::description() + " " + kind;
}

}  // namespace engine
