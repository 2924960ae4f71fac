#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/input/CustomEvent.h"

namespace engine {

class Node;

// Listens for custom events of one name. Either tied to a node (it hears events only while the
// node is on the stage, and goes away with the node) or given a fixed priority (it always hears
// them). Made and retained by the EventDispatcher.
class CustomListener : public Ref {
  public:
    const std::string& eventName() const { return eventName_; }
    Node* node() const { return node_; }
    int priority() const { return priority_; }

  private:
    friend class EventDispatcher;
    CustomListener(std::string name, std::function<void(CustomEvent&)> callback, Node* node,
                   int priority);

    std::string eventName_;
    std::function<void(CustomEvent&)> callback_;
    Node* node_;
    int priority_;
    bool removed_ = false;
    unsigned long sequence_ = 0;
};

}  // namespace engine
