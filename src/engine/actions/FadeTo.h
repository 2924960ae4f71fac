#pragma once

#include <cstdint>

#include "engine/actions/IntervalAction.h"

namespace engine {

// Changes the target's own opacity from its value at the start to `opacity` (0..255).
class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  protected:
    FadeTo(float duration, std::uint8_t opacity);

  private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

}  // namespace engine
