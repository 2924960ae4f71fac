#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Touch;

// A one-by-one touch listener, tied to a node (see EventDispatcher for the order in which
// listeners are asked). `began` decides: true claims the touch, and only a claiming listener gets
// that touch's `moved`, `ended` or `cancelled`. A claiming listener that swallows touches hides
// the touch from every listener behind it. Any handler may be left empty; an empty `began`
// claims nothing.
//
// The dispatcher retains the listener while it is added; the node does not own it.
class TouchListener : public Ref {
  public:
    // An autoreleased listener that does not swallow.
    static TouchListener* create();

    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;

    bool swallowsTouches() const { return swallows_; }
    void setSwallowTouches(bool swallows) { swallows_ = swallows; }
    // Whether the listener is asked while its node (or an ancestor) is hidden; by default a
    // hidden node takes no touches. A layer that must guard the screen beneath it from the
    // moment it is added, before it is shown, sets this.
    bool claimsWhileHidden() const { return claimsWhileHidden_; }
    void setClaimsWhileHidden(bool claims) { claimsWhileHidden_ = claims; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Node* node() const { return node_; }

  private:
    friend class EventDispatcher;
    TouchListener() = default;

    Node* node_ = nullptr;
    bool swallows_ = false;
    bool claimsWhileHidden_ = false;
    bool enabled_ = true;
    bool removed_ = false;
    unsigned long sequence_ = 0;
};

}  // namespace engine
