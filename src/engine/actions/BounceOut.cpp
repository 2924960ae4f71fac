/*
 * Wraps an interval action and bends the progress it receives. Start and stop are forwarded to the
 * inner action, while update() and apply() both pass through bounceOut().
 */
#include "engine/actions/BounceOut.h"

namespace engine {

BounceOut* BounceOut::create(IntervalAction* action) {
    if (!action) {
        return nullptr;
    }
    auto* eased = new BounceOut(action);
    eased->autorelease();
    return eased;
}

BounceOut::BounceOut(IntervalAction* action) : IntervalAction(action->duration()), inner_(action) {}

float BounceOut::bounceOut(float p) {
    // Four parabolic arcs; the first reaches 1 at p = 1 / 2.75, each rebound is lower.
    constexpr float k = 7.5625f;
    if (p < 1 / 2.75f) {
        return k * p * p;
    }
    if (p < 2 / 2.75f) {
        // Centres p on the arc's lowest point: the middle gives 0.75, and both ends give 0.25 +
        // 0.75 = 1, meeting the neighbouring arcs.
        p -= 1.5f / 2.75f;
        return k * p * p + 0.75f;
    }
    if (p < 2.5f / 2.75f) {
        p -= 2.25f / 2.75f;
        return k * p * p + 0.9375f;
    }
    // Returning exactly 1 lands on the end value without rounding error.
    if (p >= 1.0f) {
        return 1.0f;
    }
    p -= 2.625f / 2.75f;
    return k * p * p + 0.984375f;
}

BounceOut* BounceOut::clone() const {
    // The inner action is cloned too, so copies share no running state.
    return create(static_cast<IntervalAction*>(inner_->clone()));
}

void BounceOut::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void BounceOut::update(float progress) {
    apply(progress);
}

bool BounceOut::apply(float progress) {
    return inner_->apply(bounceOut(progress));
}

void BounceOut::stop() {
    inner_->stop();
    IntervalAction::stop();
}

}  // namespace engine
