/*
 * Stores the handler and node that a wheel listener is tied to.
 */
#include "engine/input/WheelListener.h"

#include <utility>

namespace engine {

WheelListener::WheelListener(std::function<bool(Point, float)> handler, Node* node)
    : handler_(std::move(handler)), node_(node) {}

}  // namespace engine
