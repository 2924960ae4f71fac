/*
 * Detaches the target from its parent when InstantAction::apply fires it; without a target it does
 * nothing.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

void RemoveSelf::execute() {
    if (target_) {
        target_->removeFromParent();
    }
}

}  // namespace engine
