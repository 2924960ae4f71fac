/*
 * Gathers retained frames, found by name or passed directly, with a delay and loop count, and
 * works out the total running time. Both factories skip null frames, so the duration covers just
 * the frames kept.
 */
#include "engine/actions/Animation.h"

#include <algorithm>

#include "engine/render/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create(const std::vector<std::string>& frameNames, float delayPerFrame,
                             unsigned loops) {
    auto* animation = new Animation(delayPerFrame, loops);
    for (const std::string& name : frameNames) {
        if (SpriteFrame* frame = SpriteFrameCache::shared().frame(name)) {
            animation->frames_.emplace_back(frame);
        }
    }
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame,
                             unsigned loops) {
    auto* animation = new Animation(delayPerFrame, loops);
    for (SpriteFrame* frame : frames) {
        if (frame) {
            animation->frames_.emplace_back(frame);
        }
    }
    animation->autorelease();
    return animation;
}

Animation::Animation(float delayPerFrame, unsigned loops)
    : delay_(std::max(0.0f, delayPerFrame)), loops_(loops) {}

double Animation::duration() const {
    // Four frames of 0.5 s over 2 loops last 4 s; no frames or zero loops give 0.
    return static_cast<double>(delay_) * static_cast<double>(frames_.size()) * loops_;
}

}  // namespace engine
