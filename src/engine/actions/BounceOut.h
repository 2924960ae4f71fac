#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Eases another action so that it arrives with a bounce, like a ball dropped onto the end value:
// progress p is mapped through `bounceOut(p)` (0 at 0, 1 at 1, with three rebounds near the end).
// Same duration as the inner action, which it retains.
class BounceOut : public IntervalAction {
  public:
    static BounceOut* create(IntervalAction* action);
    static float bounceOut(float progress);
    BounceOut* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool apply(float progress) override;
    void stop() override;

  private:
    explicit BounceOut(IntervalAction* action);

    RefPtr<IntervalAction> inner_;
};

}  // namespace engine
