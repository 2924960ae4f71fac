/*
 * Stores what it is given; the name and callback arrive by value and are moved in, sparing a copy.
 */
#include "engine/input/CustomListener.h"

#include <utility>

namespace engine {

CustomListener::CustomListener(std::string name, std::function<void(CustomEvent&)> callback,
                               Node* node, int priority)
    : eventName_(std::move(name)),
      callback_(std::move(callback)),
      node_(node),
      priority_(priority) {}

}  // namespace engine
