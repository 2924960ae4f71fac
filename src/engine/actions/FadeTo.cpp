/*
 * Blends opacity linearly from the value read in startWithTarget to end_.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo::FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), end_(opacity) {}

FadeTo* FadeTo::clone() const {
    return create(static_cast<float>(duration()), end_);
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float progress) {
    if (target_) {
        float value = start_ + (static_cast<float>(end_) - start_) * progress;
        // Going from 255 to 0, progress 0.5 gives 127.5, which lround takes to 128; a bare cast
        // would cut it to 127.
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

}  // namespace engine
