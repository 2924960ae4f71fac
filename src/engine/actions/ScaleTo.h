#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Scales the target from its scale at the start to the given scale (both axes, or each).
class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    ScaleTo(float duration, float scaleX, float scaleY);

    float endX_;
    float endY_;
    float startX_ = 1;
    float startY_ = 1;
};

}  // namespace engine
