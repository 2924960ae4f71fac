/*
 * Turns elapsed time into progress: step adds dt and passes the share to apply, which calls
 * update. startWithTarget must come first, as isDone stays false without it.
 */
#include "engine/actions/IntervalAction.h"

#include <algorithm>
#include <cmath>

namespace engine {

IntervalAction::IntervalAction(double duration) {
    initWithDuration(static_cast<float>(duration));
}

bool IntervalAction::initWithDuration(float duration) {
    if (std::isnan(duration)) {
        // The previous duration stays in place.
        return false;
    }
    duration_ = std::max(0.0, static_cast<double>(duration));
    return true;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

bool IntervalAction::step(double dt) {
    elapsed_ += dt;
    float progress = 1.0f;
    // A started action of duration 0 is done at elapsed 0, which keeps it out of the division.
    if (!isDone()) {
        progress = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    return apply(progress);
}

bool IntervalAction::apply(float progress) {
    update(progress);
    return true;
}

bool IntervalAction::isDone() const {
    return started_ && elapsed_ >= duration_ - kTimeTolerance;
}

}  // namespace engine
