#pragma once

#include "engine/actions/IntervalAction.h"

namespace engine {

// Does nothing for its duration: a pause inside a sequence. Its steps change nothing on screen.
class Delay : public IntervalAction {
  public:
    static Delay* create(float duration);
    Delay* clone() const override;
    void update(float) override {}
    bool apply(float) override { return false; }

  private:
    explicit Delay(float duration);
};

}  // namespace engine
