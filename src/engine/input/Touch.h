#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse button) from the moment it touches to the moment it lifts.
// Locations are given twice: in view coordinates (design units, origin top-left of the visible
// area, y down) as the platform delivered them, and in scene coordinates (origin bottom-left,
// y up), which is what nodes use. The dispatcher owns touches; handlers get them by reference
// for the length of the call.
class Touch {
  public:
    Touch() = default;
    Touch(int id, Point viewPoint, Point scenePoint);

    int id() const { return id_; }
    Point location() const { return location_; }
    Point previousLocation() const { return previous_; }
    Point startLocation() const { return start_; }
    Point locationInView() const { return viewLocation_; }
    Point previousLocationInView() const { return previousView_; }
    Point startLocationInView() const { return startView_; }
    // Scene units from the start location to the current one.
    float distanceFromStart() const;

    // A new position: the current one becomes the previous one.
    void moveTo(Point viewPoint, Point scenePoint);

  private:
    int id_ = 0;
    Point location_;
    Point previous_;
    Point start_;
    Point viewLocation_;
    Point previousView_;
    Point startView_;
};

}  // namespace engine
