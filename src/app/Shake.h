#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

// Jitters its target around the position it had when the action started: every frame a fresh
// offset, uniform in [-strength, strength) on each axis, with no fading; when the action stops
// (done or stopped early) the target is put back exactly where it started.
class Shake : public engine::IntervalAction {
  public:
    static Shake* actionWithDuration(float duration, float strength);
    static Shake* actionWithDuration(float duration, float strengthX, float strengthY);

    bool initWithDuration(float duration, float strengthX, float strengthY);

    Shake* clone() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float progress) override;
    void stop() override;

  private:
    Shake() = default;

    engine::Point startPosition_;
    float strengthX_ = 0.0f;
    float strengthY_ = 0.0f;
};
