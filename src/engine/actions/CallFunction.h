#pragma once

#include <functional>

#include "engine/actions/InstantAction.h"

namespace engine {

// Calls a function once, when it runs (at once, or when a sequence reaches it). The function is
// held by value; an empty one does nothing.
class CallFunction : public InstantAction {
  public:
    static CallFunction* create(std::function<void()> function);
    CallFunction* clone() const override;

  protected:
    void execute() override;

  private:
    explicit CallFunction(std::function<void()> function);

    std::function<void()> function_;
};

}  // namespace engine
