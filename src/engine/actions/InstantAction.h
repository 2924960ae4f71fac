#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// An action of zero duration: `execute()` runs once, in the first step (or when a sequence
// reaches it), and the action is done. Only the call that executes it counts as a change.
class InstantAction : public IntervalAction {
  public:
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool apply(float progress) override;

  protected:
    InstantAction() = default;
    virtual void execute() = 0;

  private:
    bool executed_ = false;
};

}  // namespace engine
