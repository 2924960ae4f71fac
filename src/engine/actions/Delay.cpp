#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    auto* action = new Delay(duration);
    action->autorelease();
    return action;
}

Delay::Delay(float duration) : IntervalAction(duration) {}

void Delay::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    left_ = duration();
}

// Composites drive their parts by progress rather than by steps, so the time left is taken
// from the progress.
bool Delay::apply(float progress) {
    left_ = duration() * (1.0 - static_cast<double>(progress));
    return false;
}

Delay* Delay::clone() const {
    return create(static_cast<float>(duration()));
}

}  // namespace engine
