/*
 * Tracks the start, previous and current position of a touch in both coordinate systems, all equal
 * until the first move.
 */
#include "engine/input/Touch.h"

#include <cmath>

namespace engine {

Touch::Touch(int id, Point viewPoint, Point scenePoint)
    : id_(id),
      location_(scenePoint),
      previous_(scenePoint),
      start_(scenePoint),
      viewLocation_(viewPoint),
      previousView_(viewPoint),
      startView_(viewPoint) {}

float Touch::distanceFromStart() const {
    Point d = location_ - start_;
    return std::hypot(d.x, d.y);
}

void Touch::moveTo(Point viewPoint, Point scenePoint) {
    // Saved before the overwrite, or previous and current would be the same.
    previous_ = location_;
    previousView_ = viewLocation_;
    location_ = scenePoint;
    viewLocation_ = viewPoint;
}

}  // namespace engine
