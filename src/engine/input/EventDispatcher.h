#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/CustomListener.h"
#include "engine/input/TouchListener.h"
#include "engine/input/WheelListener.h"

namespace engine {

class Node;
class Touch;

// Delivers touches, wheel turns and custom events to listeners. Owned by the process (the
// Runtime hands it out); everything happens on the main thread.
//
// Touches: when a touch begins, the touch listeners of nodes that are on the stage and visible
// (with every ancestor) are asked front-most node first, the reverse of draw order; listeners
// of one node in the order they were added. See TouchListener for claiming and swallowing.
// A listener whose node has left the stage hears nothing more of the touches it claimed.
//
// Custom events: listeners with a negative fixed priority first (lowest first), then listeners
// tied to nodes on the stage, shown or hidden (front-most first), then those with a priority >= 0.
//
// Listeners added during a dispatch hear the next one; listeners removed during a dispatch hear
// nothing more. Nodes and listeners are kept alive while a handler of theirs runs, so a handler
// may remove its own node, or an ancestor.
class EventDispatcher {
  public:
    static EventDispatcher& shared();

    // Retains the listener; it goes away with the node. A listener is added once.
    void addTouchListener(TouchListener* listener, Node* node);
    void removeTouchListener(TouchListener* listener);

    CustomListener* addCustomListener(const std::string& eventName,
                                      std::function<void(CustomEvent&)> callback, Node* node);
    CustomListener* addCustomListener(const std::string& eventName,
                                      std::function<void(CustomEvent&)> callback, int priority);
    void removeCustomListener(CustomListener* listener);
    void removeCustomListeners(const std::string& eventName);
    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);

    WheelListener* addWheelListener(std::function<bool(Point, float)> handler, Node* node);
    void removeWheelListener(WheelListener* listener);

    void removeListenersForNode(Node* node);
    void removeAll();

    // Entry points of the frame loop; locations in the touch are already set.
    void touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    void wheel(Point scenePoint, float lines);

    std::size_t touchListenerCount() const { return touchListeners_.size(); }

  private:
    EventDispatcher() = default;

    enum class Phase { Moved, Ended, Cancelled };

    void finishTouch(const Touch& touch, Phase phase);
    static bool isReachable(const Node* node);
    static bool isReachable(const TouchListener& listener);
    // Numbers the trees of the nodes that listen, so they can be ordered front-most first.
    static void numberTrees(const std::vector<Node*>& nodes);
    void endDispatch();
    void purgeRemoved();

    // The listeners that claimed each touch in progress, in the order they claimed it.
    struct Claim {
        int touchId = 0;
        std::vector<RefPtr<TouchListener>> listeners;
    };

    Claim& claimFor(int touchId);

    std::vector<RefPtr<TouchListener>> touchListeners_;
    std::vector<Claim> claims_;
    std::vector<RefPtr<CustomListener>> customListeners_;
    std::vector<RefPtr<WheelListener>> wheelListeners_;
    unsigned long nextSequence_ = 0;
    int dispatching_ = 0;
};

}  // namespace engine
