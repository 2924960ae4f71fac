/*
 * Keeps the registered listeners and calls their handlers. A beginning touch, a wheel turn and a
 * custom event each raise dispatching_, copy the qualifying listeners into a local list, number
 * their trees, sort the list and check each listener again just before its call. Later touch
 * phases go straight to the listeners kept in claims_. Removal only sets removed_; purgeRemoved
 * takes the entries out once no delivery is running, so handlers may add, remove or dispatch from
 * inside a call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/KeepAlive.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

Node* rootOf(Node* node) {
    while (node->parent()) {
        node = node->parent();
    }
    return node;
}

}  // namespace

EventDispatcher& EventDispatcher::shared() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    // A set node_ marks a listener as registered, so adding it a second time does nothing. node_
    // is cleared only by the purge: a listener removed during a dispatch counts as registered
    // until the outermost dispatch ends.
    if (!listener || !node || listener->node_) {
        return;
    }
    listener->node_ = node;
    listener->removed_ = false;
    listener->sequence_ = ++nextSequence_;
    node->hasListeners_ = true;
    touchListeners_.emplace_back(listener);
}

// The pointer is only compared, so a listener that is not registered is ignored.
void EventDispatcher::removeTouchListener(TouchListener* listener) {
    for (RefPtr<TouchListener>& entry : touchListeners_) {
        if (entry.get() == listener) {
            entry->removed_ = true;
        }
    }
    purgeRemoved();
}

CustomListener* EventDispatcher::addCustomListener(const std::string& eventName,
                                                   std::function<void(CustomEvent&)> callback,
                                                   Node* node) {
    if (!node) {
        return nullptr;
    }
    auto* listener = new CustomListener(eventName, std::move(callback), node, 0);
    listener->sequence_ = ++nextSequence_;
    node->hasListeners_ = true;
    customListeners_.emplace_back(listener);
    // Released only after the list has taken its own reference, or the new object could be
    // destroyed here. From then on the list keeps it alive; a caller who needs it beyond its
    // removal must hold a reference.
    listener->release();
    return listener;
}

// The null node is what marks a fixed priority: dispatchCustomEvent tests node_ to tell the two
// sorts of listener apart.
CustomListener* EventDispatcher::addCustomListener(const std::string& eventName,
                                                   std::function<void(CustomEvent&)> callback,
                                                   int priority) {
    auto* listener = new CustomListener(eventName, std::move(callback), nullptr, priority);
    listener->sequence_ = ++nextSequence_;
    customListeners_.emplace_back(listener);
    listener->release();
    return listener;
}

void EventDispatcher::removeCustomListener(CustomListener* listener) {
    for (RefPtr<CustomListener>& entry : customListeners_) {
        if (entry.get() == listener) {
            entry->removed_ = true;
        }
    }
    purgeRemoved();
}

void EventDispatcher::removeCustomListeners(const std::string& eventName) {
    for (RefPtr<CustomListener>& entry : customListeners_) {
        if (entry->eventName_ == eventName) {
            entry->removed_ = true;
        }
    }
    purgeRemoved();
}

WheelListener* EventDispatcher::addWheelListener(std::function<bool(Point, float)> handler,
                                                 Node* node) {
    if (!node) {
        return nullptr;
    }
    auto* listener = new WheelListener(std::move(handler), node);
    node->hasListeners_ = true;
    wheelListeners_.emplace_back(listener);
    listener->release();
    return listener;
}

void EventDispatcher::removeWheelListener(WheelListener* listener) {
    for (RefPtr<WheelListener>& entry : wheelListeners_) {
        if (entry.get() == listener) {
            entry->removed_ = true;
        }
    }
    purgeRemoved();
}

// A node may have listeners of all three kinds, so each list is searched. Called from inside a
// handler, this only marks them, and the running dispatch skips them.
void EventDispatcher::removeListenersForNode(Node* node) {
    for (RefPtr<TouchListener>& entry : touchListeners_) {
        if (entry->node_ == node) {
            entry->removed_ = true;
        }
    }
    for (RefPtr<CustomListener>& entry : customListeners_) {
        if (entry->node_ == node) {
            entry->removed_ = true;
        }
    }
    for (RefPtr<WheelListener>& entry : wheelListeners_) {
        if (entry->node_ == node) {
            entry->removed_ = true;
        }
    }
    purgeRemoved();
}

void EventDispatcher::removeAll() {
    for (auto& entry : touchListeners_) {
        entry->removed_ = true;
    }
    for (auto& entry : customListeners_) {
        entry->removed_ = true;
    }
    for (auto& entry : wheelListeners_) {
        entry->removed_ = true;
    }
    purgeRemoved();
    if (dispatching_ == 0) {
        claims_.clear();
    }
}

// Pairs with the ++dispatching_ that opens each delivery; a return that skipped it would stop all
// later purging. A touch handler that dispatches a custom event takes the count through 1, 2, 1,
// 0: the inner end purges nothing, the outer one does.
void EventDispatcher::endDispatch() {
    --dispatching_;
    purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    if (dispatching_ > 0) {
        return;
    }
    // A removed listener forgets its node, so that it may be added again elsewhere.
    for (Claim& claim : claims_) {
        // Claims hold references of their own, so a removed listener must leave them too. The
        // claim itself stays, perhaps with an empty list, until its touch ends.
        std::erase_if(claim.listeners, [](const RefPtr<TouchListener>& l) { return l->removed_; });
    }
    std::erase_if(touchListeners_, [](const RefPtr<TouchListener>& l) {
        if (l->removed_) {
            l->node_ = nullptr;
        }
        return l->removed_;
    });
    std::erase_if(customListeners_, [](const RefPtr<CustomListener>& l) { return l->removed_; });
    std::erase_if(wheelListeners_, [](const RefPtr<WheelListener>& l) { return l->removed_; });
}

bool EventDispatcher::isReachable(const Node* node) {
    return node && node->isRunning() && node->isVisibleOnStage();
}

// claimsWhileHidden_ lifts only the visibility test; the node must be running either way. The sort
// in touchBegan relies on the non-null node this ensures.
bool EventDispatcher::isReachable(const TouchListener& listener) {
    const Node* node = listener.node_;
    return node && node->isRunning() && (listener.claimsWhileHidden_ || node->isVisibleOnStage());
}

void EventDispatcher::numberTrees(const std::vector<Node*>& nodes) {
    // Usually every node is on the running scene; one numbering per distinct root.
    std::vector<Node*> roots;
    // Two listening nodes under root R and one under S give the roots R and S, so a tree is
    // numbered once however many of its nodes listen.
    for (Node* node : nodes) {
        Node* root = rootOf(node);
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    int counter = 0;
    for (Node* root : roots) {
        root->numberInDrawOrder(counter);
    }
}

// Adds an empty claim for an unknown id. The reference is good only until claims_ changes, so use
// it at once and look it up again later.
EventDispatcher::Claim& EventDispatcher::claimFor(int touchId) {
    for (Claim& claim : claims_) {
        if (claim.touchId == touchId) {
            return claim;
        }
    }
    claims_.push_back(Claim{touchId, {}});
    return claims_.back();
}

void EventDispatcher::touchBegan(const Touch& touch) {
    ++dispatching_;
    // Claims left over from an earlier touch with the same id must not receive this one.
    claimFor(touch.id()).listeners.clear();
    std::vector<RefPtr<TouchListener>> order;
    std::vector<Node*> nodes;
    for (const RefPtr<TouchListener>& listener : touchListeners_) {
        if (!listener->removed_ && listener->enabled_ && isReachable(*listener)) {
            order.push_back(listener);
            nodes.push_back(listener->node_);
        }
    }
    numberTrees(nodes);
    std::sort(order.begin(), order.end(),
              [](const RefPtr<TouchListener>& a, const RefPtr<TouchListener>& b) {
                  // The higher number lies in front, so 7 is asked before 3. On one node, sequence
                  // 2 goes before 5.
                  if (a->node_->drawOrder_ != b->node_->drawOrder_) {
                      return a->node_->drawOrder_ > b->node_->drawOrder_;
                  }
                  return a->sequence_ < b->sequence_;
              });
    for (const RefPtr<TouchListener>& listener : order) {
        // An earlier handler may have removed this listener or taken its node off the stage.
        if (listener->removed_ || !listener->enabled_ || !isReachable(*listener) ||
            !listener->began) {
            continue;
        }
        KeepAlive keep(listener->node_);
        // A copy: the handler may replace itself.
        auto began = listener->began;
        if (began(touch)) {
            // Looked up anew for each claimer: the handler may have begun another touch, and
            // growth of claims_ would leave an older reference dangling.
            claimFor(touch.id()).listeners.push_back(listener);
            // Swallowing counts only together with a claim; after a handler that returned false
            // the next listener is still asked.
            if (listener->swallows_) {
                break;
            }
        }
    }
    endDispatch();
}

void EventDispatcher::touchMoved(const Touch& touch) {
    finishTouch(touch, Phase::Moved);
}

void EventDispatcher::touchEnded(const Touch& touch) {
    finishTouch(touch, Phase::Ended);
}

void EventDispatcher::touchCancelled(const Touch& touch) {
    finishTouch(touch, Phase::Cancelled);
}

void EventDispatcher::finishTouch(const Touch& touch, Phase phase) {
    ++dispatching_;
    // A copy, since the claim may be erased below and handlers may change claims_. An id nobody
    // claimed gives an empty list.
    std::vector<RefPtr<TouchListener>> claimers = claimFor(touch.id()).listeners;
    // The claim is closed before any handler runs, so a handler that begins a touch with the same
    // id gets a new claim that is not wiped afterwards.
    if (phase != Phase::Moved) {
        std::erase_if(claims_, [&](const Claim& c) { return c.touchId == touch.id(); });
    }
    for (const RefPtr<TouchListener>& listener : claimers) {
        // Visibility and enabled_ are not asked here: a listener hidden or disabled after claiming
        // still hears the end of its touch.
        if (listener->removed_ || !listener->node_ || !listener->node_->isRunning()) {
            continue;
        }
        KeepAlive keep(listener->node_);
        const auto& handler = phase == Phase::Moved   ? listener->moved
                              : phase == Phase::Ended ? listener->ended
                                                      : listener->cancelled;
        if (handler) {
            // A copy: the handler may remove the listener.
            auto call = handler;
            call(touch);
        }
    }
    endDispatch();
}

void EventDispatcher::wheel(Point scenePoint, float lines) {
    ++dispatching_;
    std::vector<RefPtr<WheelListener>> order;
    std::vector<Node*> nodes;
    for (const RefPtr<WheelListener>& listener : wheelListeners_) {
        if (!listener->removed_ && isReachable(listener->node_)) {
            order.push_back(listener);
            nodes.push_back(listener->node_);
        }
    }
    numberTrees(nodes);
    std::sort(order.begin(), order.end(),
              [](const RefPtr<WheelListener>& a, const RefPtr<WheelListener>& b) {
                  return a->node_->drawOrder_ > b->node_->drawOrder_;
              });
    for (const RefPtr<WheelListener>& listener : order) {
        if (listener->removed_ || !isReachable(listener->node_)) {
            continue;
        }
        KeepAlive keep(listener->node_);
        auto call = listener->handler_;
        // True means the turn is used up, and listeners further back are not called.
        if (call(scenePoint, lines)) {
            break;
        }
    }
    endDispatch();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* data) {
    ++dispatching_;
    std::vector<RefPtr<CustomListener>> order;
    std::vector<Node*> nodes;
    for (const RefPtr<CustomListener>& listener : customListeners_) {
        if (listener->removed_ || listener->eventName_ != eventName) {
            continue;
        }
        if (listener->node_ && !listener->node_->isRunning()) {
            continue;
        }
        order.push_back(listener);
        if (listener->node_) {
            nodes.push_back(listener->node_);
        }
    }
    numberTrees(nodes);
    // Band: negative priorities, then node listeners, then the other priorities.
    auto band = [](const CustomListener& l) { return l.node_ ? 1 : (l.priority_ < 0 ? 0 : 2); };
    std::sort(order.begin(), order.end(),
              [&](const RefPtr<CustomListener>& a, const RefPtr<CustomListener>& b) {
                  // An example of the order: priorities -10 and -1, nodes numbered 9 and 4,
                  // priorities 0 and 5. Equal ranks fall back to the order of adding, which keeps
                  // the result definite although std::sort is not stable.
                  int bandA = band(*a), bandB = band(*b);
                  if (bandA != bandB) {
                      return bandA < bandB;
                  }
                  if (bandA == 1 && a->node_->drawOrder_ != b->node_->drawOrder_) {
                      return a->node_->drawOrder_ > b->node_->drawOrder_;
                  }
                  if (bandA != 1 && a->priority_ != b->priority_) {
                      return a->priority_ < b->priority_;
                  }
                  return a->sequence_ < b->sequence_;
              });
    // One event object goes through all the callbacks by reference, so what one changes in it the
    // next one sees.
    CustomEvent event{eventName, data};
    for (const RefPtr<CustomListener>& listener : order) {
        if (listener->removed_ || (listener->node_ && !listener->node_->isRunning())) {
            continue;
        }
        KeepAlive keep(listener->node_);
        auto call = listener->callback_;
        call(event);
    }
    endDispatch();
}

}  // namespace engine
