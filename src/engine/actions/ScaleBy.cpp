/*
 * Scales each axis by a multiplier that runs linearly from 1 to its factor. It is applied to the
 * scale read in startWithTarget, so the steps do not compound.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy(duration, factorX, factorY);
    action->autorelease();
    return action;
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : IntervalAction(duration), factorX_(factorX), factorY_(factorY) {}

ScaleBy* ScaleBy::clone() const {
    return create(static_cast<float>(duration()), factorX_, factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleBy::update(float progress) {
    if (target_) {
        // With start 2, factor 3 and progress 0.5 the multiplier is 1 + 2 * 0.5 = 2, which sets 4;
        // progress 1 sets 6.
        target_->setScale(startX_ * (1 + (factorX_ - 1) * progress),
                          startY_ * (1 + (factorY_ - 1) * progress));
    }
}

}  // namespace engine
