/*
 * Blends the position from the one read in startWithTarget to end_.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, Point position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo::MoveTo(float duration, Point position) : IntervalAction(duration), end_(position) {}

MoveTo* MoveTo::clone() const {
    return create(static_cast<float>(duration()), end_);
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at each start, so under Repeat a later round begins at end_ and stays there unless
    // something else moved the target.
    start_ = target->position();
}

void MoveTo::update(float progress) {
    if (target_) {
        target_->setPosition(start_ + (end_ - start_) * progress);
    }
}

}  // namespace engine
