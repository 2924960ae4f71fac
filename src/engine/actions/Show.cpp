/*
 * Calls setVisible(true) on the target when InstantAction::apply fires it; without a target
 * nothing happens.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const {
    return create();
}

void Show::execute() {
    if (target_) {
        target_->setVisible(true);
    }
}

}  // namespace engine
