#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action of fixed duration whose effect is a function of its progress: `update(p)` gets the
// elapsed share of the duration, 0 at the start and exactly 1 at the end (a duration of 0 goes
// straight to 1 in its first step). Custom actions derive from it and override
// `startWithTarget` (calling this one first), `update`, `stop` (calling this one last) and
// `clone`.
//
// `apply(p)` is `update(p)` that also tells whether the picture may have changed: true unless the
// action overrides it (a delay, or a composite whose current part only waits), so a custom action
// counts as a change in every step. Composites drive their parts through `apply`.
//
// Times within 0.1 ms of an end count as reached, so that an action of 0.1 s is done after six
// frames of 1/60 s despite rounding.
class IntervalAction : public Action {
  public:
    static constexpr double kTimeTolerance = 1e-4;

    // Sets the duration (seconds, negative counts as 0); false only for a duration that is not a
    // number.
    bool initWithDuration(float duration);
    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }

    void startWithTarget(Node* target) override;
    bool step(double dt) override;
    bool isDone() const override;
    virtual void update(float progress) = 0;
    virtual bool apply(float progress);

  protected:
    IntervalAction() = default;
    explicit IntervalAction(double duration);

  private:
    double duration_ = 0;
    double elapsed_ = 0;
    bool started_ = false;
};

}  // namespace engine
