#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by `offset` from where it is at the start.
class MoveBy : public IntervalAction {
  public:
    static MoveBy* create(float duration, Point offset);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    MoveBy(float duration, Point offset);

    Point offset_;
    Point start_;
};

}  // namespace engine
