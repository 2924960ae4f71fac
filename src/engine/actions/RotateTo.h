#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Turns the target to `degrees` (clockwise positive) the short way round: from 350 to 10 it
// turns 20 degrees clockwise, not 340 back.
class RotateTo : public IntervalAction {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    RotateTo(float duration, float degrees);

    float end_;
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace engine
