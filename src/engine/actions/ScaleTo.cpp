/*
 * Blends each axis on its own from the scale read in startWithTarget to its end value. Each start
 * reads the scale afresh, so the same action can run again from another one.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}

ScaleTo* ScaleTo::clone() const {
    return create(static_cast<float>(duration()), endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float progress) {
    if (target_) {
        // From 2 to 0.5, progress 0.5 gives 2 - 1.5 * 0.5 = 1.25.
        target_->setScale(startX_ + (endX_ - startX_) * progress,
                          startY_ + (endY_ - startY_) * progress);
    }
}

}  // namespace engine
