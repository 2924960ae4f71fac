/*
 * Turns a callable into an action that InstantAction::apply fires through execute.
 */
#include "engine/actions/CallFunction.h"

#include <utility>

namespace engine {

CallFunction* CallFunction::create(std::function<void()> function) {
    auto* action = new CallFunction(std::move(function));
    action->autorelease();
    return action;
}

CallFunction::CallFunction(std::function<void()> function) : function_(std::move(function)) {}

CallFunction* CallFunction::clone() const {
    return create(function_);
}

void CallFunction::execute() {
    // Calling an empty std::function throws std::bad_function_call, so it is skipped.
    if (function_) {
        function_();
    }
}

}  // namespace engine
