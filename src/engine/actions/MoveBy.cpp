/*
 * Moves the target by a growing share of offset_, measured from the position read in
 * startWithTarget.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Point offset) {
    auto* action = new MoveBy(duration, offset);
    action->autorelease();
    return action;
}

MoveBy::MoveBy(float duration, Point offset) : IntervalAction(duration), offset_(offset) {}

MoveBy* MoveBy::clone() const {
    return create(static_cast<float>(duration()), offset_);
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float progress) {
    if (target_) {
        // Worked out from the start, not the last step, so position changes made by others
        // meanwhile are overwritten.
        target_->setPosition(start_ + offset_ * progress);
    }
}

}  // namespace engine
