#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action again and again until stopped; time left over when one round ends goes to the
// next round. A round of zero duration runs once per frame. Never done. Retains the inner action.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(IntervalAction* action);
    RepeatForever* clone() const override;

    void startWithTarget(Node* target) override;
    bool step(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double quietSeconds() const override;

  private:
    explicit RepeatForever(IntervalAction* action);

    RefPtr<IntervalAction> inner_;
};

}  // namespace engine
