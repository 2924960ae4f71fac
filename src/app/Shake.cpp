/*
 * Moves a node by random offsets for a set time. The factories build and autorelease the action,
 * startWithTarget records the node's position, update places the node relative to that record, and
 * stop restores it.
 */
#include "app/Shake.h"

#include <cstdint>
#include <random>

#include "engine/scene/Node.h"

namespace {

// The process-wide jitter source: values 0 .. 2^31 - 1, like the C library's rand().
std::uint32_t nextJitter() {
    // Default-seeded and shared by all shakes, so each run of the program draws the same sequence.
    static std::minstd_rand generator;
    return static_cast<std::uint32_t>(generator()) & 0x7FFFFFFFu;
}

float offset(float strength) {
    constexpr float kScale = 1.0f / 2147483648.0f;
    // Scales the draw to 0..1, then to the range around zero: with strength 8, a draw of 2^30
    // gives 0.5 * 16 - 8 = 0.
    return static_cast<float>(nextJitter()) * kScale * 2.0f * strength - strength;
}

}  // namespace

Shake* Shake::actionWithDuration(float duration, float strength) {
    return actionWithDuration(duration, strength, strength);
}

Shake* Shake::actionWithDuration(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!IntervalAction::initWithDuration(duration)) {
        return false;
    }
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

Shake* Shake::clone() const {
    // The start position is not copied; the clone records its own when it starts.
    return actionWithDuration(static_cast<float>(duration()), strengthX_, strengthY_);
}

void Shake::startWithTarget(engine::Node* target) {
    IntervalAction::startWithTarget(target);
    startPosition_ = target->position();
}

void Shake::update(float) {
    const float dx = offset(strengthX_);
    const float dy = offset(strengthY_);
    // Offsets are added to the recorded start, not the current position, so they do not pile up
    // into a drift.
    target()->setPosition(startPosition_ + engine::Point(dx, dy));
}

void Shake::stop() {
    if (target()) {
        // Restored before the base class stops, while the target is still at hand.
        target()->setPosition(startPosition_);
    }
    IntervalAction::stop();
}
