/*
 * Steps the inner action and restarts it whenever it is done. startWithTarget must run first: it
 * starts the inner action and sets target_, which step also reads to notice a stop.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(IntervalAction* action) : inner_(action) {}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<IntervalAction*>(inner_->clone()));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

bool RepeatForever::step(double dt) {
    RefPtr<IntervalAction> inner = inner_;
    Node* target = target_;
    bool changed = inner->step(dt);
    // A handler inside may have stopped this action; then target_ is gone.
    while (target_ && inner->isDone()) {
        // Read before the restart sets elapsed to 0: a 0.5 s round at 0.52 s passes on 0.02 s.
        double leftover = inner->elapsed() - inner->duration();
        inner->stop();
        inner->startWithTarget(target);
        // With a duration of 0 the leftover would not shrink and the loop would not end.
        if (inner->duration() <= IntervalAction::kTimeTolerance || leftover <= 0) {
            break;
        }
        changed |= inner->step(leftover);
    }
    return changed;
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

double RepeatForever::quietSeconds() const {
    return inner_->quietSeconds();
}

}  // namespace engine
