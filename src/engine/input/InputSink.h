#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class Key { Escape, F12, Other };

// Where a platform backend (the SDL event pump, a test harness, a replay) delivers input.
// Positions are view coordinates: design units with the origin at the top-left of the visible
// area and y pointing down; the receiver converts them to scene coordinates.
class InputSink {
  public:
    virtual ~InputSink() = default;

    virtual void touchBegan(int id, Point viewPoint) = 0;
    virtual void touchMoved(int id, Point viewPoint) = 0;
    virtual void touchEnded(int id, Point viewPoint) = 0;
    virtual void touchCancelled(int id, Point viewPoint) = 0;
    // Mouse wheel: `lines` > 0 scrolls the content up (as a finger moving up would).
    virtual void wheel(Point viewPoint, float lines) = 0;
    virtual void keyPressed(Key key) = 0;
    virtual void windowResized(int pixelWidth, int pixelHeight) = 0;
    virtual void quitRequested() = 0;
};

}  // namespace engine
