#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target's own opacity to fully transparent (0) from its value at the start.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

  private:
    explicit FadeOut(float duration);
};

}  // namespace engine
