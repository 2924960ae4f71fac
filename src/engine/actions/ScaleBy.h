#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Multiplies the target's scale at the start by the factor, reaching the product at the end.
class ScaleBy : public IntervalAction {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    ScaleBy(float duration, float factorX, float factorY);

    float factorX_;
    float factorY_;
    float startX_ = 1;
    float startY_ = 1;
};

}  // namespace engine
