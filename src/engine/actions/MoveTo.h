#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target in a straight line from where it is at the start to `position`.
class MoveTo : public IntervalAction {
  public:
    static MoveTo* create(float duration, Point position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    MoveTo(float duration, Point position);

    Point end_;
    Point start_;
};

}  // namespace engine
