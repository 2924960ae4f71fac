/*
 * Calls setVisible(false) on the target when InstantAction::apply fires it; without a target
 * nothing happens.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}

void Hide::execute() {
    if (target_) {
        target_->setVisible(false);
    }
}

}  // namespace engine
