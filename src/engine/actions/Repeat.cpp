/*
 * Maps overall progress to rounds of one inner action. apply first finishes the rounds that are
 * due, then feeds the current round its share. completed_ and innerStarted_ carry the position
 * between calls, and startWithTarget resets them.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(IntervalAction* action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(IntervalAction* action, unsigned times)
    : IntervalAction(action->duration() * times), inner_(action), times_(times) {}

Repeat* Repeat::clone() const {
    return create(static_cast<IntervalAction*>(inner_->clone()), times_);
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::update(float progress) {
    apply(progress);
}

bool Repeat::apply(float progress) {
    bool changed = false;
    double length = inner_->duration();
    double time = progress * duration();
    unsigned due = times_;
    if (progress < 1.0f && length > 0) {
        // The tolerance counts a round that rounding leaves just short: with length 0.5 and time
        // 0.99995, 1.00005 / 0.5 is 2.0001, so 2 rounds are due.
        due = std::min(times_, static_cast<unsigned>(std::floor((time + kTimeTolerance) / length)));
    }
    Node* target = target_;
    while (completed_ < due) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
        }
        // State moves on before the last apply, so a stop called from a handler finds no running
        // round and inner_ is stopped once, below.
        innerStarted_ = false;
        ++completed_;
        changed |= inner_->apply(1.0f);
        inner_->stop();
    }
    if (completed_ < times_ && length > 0) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        changed |= inner_->apply(
            static_cast<float>(std::clamp((time - completed_ * length) / length, 0.0, 1.0)));
    }
    return changed;
}

void Repeat::stop() {
    if (innerStarted_) {
        inner_->stop();
        innerStarted_ = false;
    }
    IntervalAction::stop();
}

double Repeat::quietSeconds() const {
    return innerStarted_ ? inner_->quietSeconds() : 0;
}

}  // namespace engine
