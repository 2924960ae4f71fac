#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Does nothing for its duration: a pause inside a sequence. Its steps change nothing on screen.
class Delay : public IntervalAction {
  public:
    static Delay* create(float duration);
    Delay* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float) override {}
    bool apply(float progress) override;
    double quietSeconds() const override { return left_; }

  private:
    explicit Delay(float duration);

    double left_ = 0;
};

}  // namespace engine
