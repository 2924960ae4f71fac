/*
 * Works out the signed turn once, in startWithTarget, then blends along it.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

RotateTo::RotateTo(float duration, float degrees) : IntervalAction(duration), end_(degrees) {}

RotateTo* RotateTo::clone() const {
    return create(static_cast<float>(duration()), end_);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    // remainder gives a value from -180 to 180: from 10 to 350 the difference 340 becomes -20, so
    // the last rotation set is -10, not 350.
    delta_ = std::remainder(end_ - start_, 360.0f);
}

void RotateTo::update(float progress) {
    if (target_) {
        target_->setRotation(progress >= 1.0f ? start_ + delta_ : start_ + delta_ * progress);
    }
}

}  // namespace engine
