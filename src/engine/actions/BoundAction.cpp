/*
 * Redirects an interval action to a fixed node: the outer action keeps the running node as its
 * target, while the inner one starts on bound_.
 */
#include "engine/actions/BoundAction.h"

namespace engine {

BoundAction* BoundAction::create(Node* boundNode, IntervalAction* action) {
    if (!boundNode || !action) {
        return nullptr;
    }
    auto* bound = new BoundAction(boundNode, action);
    bound->autorelease();
    return bound;
}

BoundAction::BoundAction(Node* boundNode, IntervalAction* action)
    : IntervalAction(action->duration()), bound_(boundNode), inner_(action) {}

BoundAction* BoundAction::clone() const {
    // The copy shares the bound node but gets its own inner action.
    return create(bound_.get(), static_cast<IntervalAction*>(inner_->clone()));
}

void BoundAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(bound_.get());
    innerRunning_ = true;
}

void BoundAction::update(float progress) {
    apply(progress);
}

bool BoundAction::apply(float progress) {
    // This extra reference keeps the node alive until the call returns, even if bound_ is released
    // meanwhile.
    RefPtr<Node> keep = bound_;
    return inner_->apply(progress);
}

void BoundAction::stop() {
    // The flag limits the inner stop to one per start, and to none before the first.
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    IntervalAction::stop();
}

double BoundAction::quietSeconds() const {
    return innerRunning_ ? inner_->quietSeconds() : 0;
}

}  // namespace engine
