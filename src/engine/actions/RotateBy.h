#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Turns the target by `degrees` (clockwise positive) from its rotation at the start.
class RotateBy : public IntervalAction {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    RotateBy(float duration, float degrees);

    float delta_;
    float start_ = 0;
};

}  // namespace engine
