#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target's own opacity to fully opaque (255) from its value at the start.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

  private:
    explicit FadeIn(float duration);
};

}  // namespace engine
