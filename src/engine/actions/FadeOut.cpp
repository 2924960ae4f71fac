/*
 * Fixes FadeTo's end value at 0; the start value and the stepping come from FadeTo.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::clone() const {
    return create(static_cast<float>(duration()));
}

}  // namespace engine
