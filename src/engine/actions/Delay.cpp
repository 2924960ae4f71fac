#include "engine/actions/Delay.h"

namespace engine {

Delay* Delay::create(float duration) {
    auto* action = new Delay(duration);
    action->autorelease();
    return action;
}

Delay::Delay(float duration) : IntervalAction(duration) {}

Delay* Delay::clone() const {
    return create(static_cast<float>(duration()));
}

}  // namespace engine
