#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// Hears the mouse wheel while its node is on the stage and visible. `handler(scenePoint, lines)`
// answers true when it used the turn; front-most listeners are asked first and the first that
// answers true ends the dispatch. Lines > 0 move the content up. Made and retained by the
// EventDispatcher.
class WheelListener : public Ref {
  public:
    Node* node() const { return node_; }

  private:
    friend class EventDispatcher;
    WheelListener(std::function<bool(Point, float)> handler, Node* node);

    std::function<bool(Point, float)> handler_;
    Node* node_;
    bool removed_ = false;
};

}  // namespace engine
