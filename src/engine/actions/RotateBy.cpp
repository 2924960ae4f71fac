/*
 * Adds a growing share of delta_ to the rotation read in startWithTarget.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

RotateBy::RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}

RotateBy* RotateBy::clone() const {
    return create(static_cast<float>(duration()), delta_);
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float progress) {
    if (target_) {
        // The angle is not wrapped here: from 30 with a delta of 720, half way sets 390 and the
        // end sets 750.
        target_->setRotation(start_ + delta_ * progress);
    }
}

}  // namespace engine
