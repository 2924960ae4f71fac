/*
 * Fixes FadeTo's end value at 255; the start value and the stepping come from FadeTo.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::clone() const {
    return create(static_cast<float>(duration()));
}

}  // namespace engine
