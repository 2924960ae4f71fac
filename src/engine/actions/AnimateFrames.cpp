/*
 * Turns an interval's progress into a frame index and gives the sprite a new frame only when that
 * index changes. The interval's length is read from the Animation at construction.
 */
#include "engine/actions/AnimateFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

AnimateFrames* AnimateFrames::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* action = new AnimateFrames(animation);
    action->autorelease();
    return action;
}

AnimateFrames::AnimateFrames(Animation* animation)
    : IntervalAction(animation->duration()), animation_(animation) {}

AnimateFrames* AnimateFrames::clone() const {
    return create(animation_.get());
}

void AnimateFrames::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // No frame has index -1, so a rerun sets its first frame again.
    shown_ = -1;
}

void AnimateFrames::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty()) {
        return;
    }
    long count = static_cast<long>(frames.size());
    // Zero loops count as one, as a total of 0 would push the index below zero.
    long total = count * std::max(1L, static_cast<long>(animation_->loops()));
    // The small tolerance keeps a frame boundary reached by rounding on the later frame.
    long index = static_cast<long>(std::floor(progress * static_cast<double>(total) + 1e-6));
    // With 3 frames and 2 loops, progress 1 gives 6, capped to 5, which is frame 2 rather than a
    // wrap to frame 0.
    index = std::min(index, total - 1) % count;
    if (index != shown_) {
        shown_ = index;
        sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
    }
}

}  // namespace engine
