/*
 * Reduces progress to one execute call per start, made when progress reaches 1.
 */
#include "engine/actions/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    executed_ = false;
}

void InstantAction::update(float progress) {
    apply(progress);
}

bool InstantAction::apply(float progress) {
    if (progress < 1.0f || executed_) {
        return false;
    }
    // Set first, so a nested apply during execute returns false.
    executed_ = true;
    execute();
    return true;
}

}  // namespace engine
