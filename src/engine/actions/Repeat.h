#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action `times` times in a row on the target, restarting it each time (so a move by
// moves again from where the last round ended); it lasts `times` times the inner duration.
// Retains the inner action.
class Repeat : public IntervalAction {
  public:
    static Repeat* create(IntervalAction* action, unsigned times);
    Repeat* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool apply(float progress) override;
    void stop() override;
    double quietSeconds() const override;

  private:
    Repeat(IntervalAction* action, unsigned times);

    RefPtr<IntervalAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

}  // namespace engine
