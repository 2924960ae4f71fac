#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Transform.h"

namespace engine {
class Node;
class RenderQueue;
}  // namespace engine

// Draws a full-screen layer whose colour is a backdrop only: the layer's own colour and opacity
// tint and fade its own rectangle, while its children are drawn with what the layer's parent
// passed down, so a transparent (or black) backdrop never hides (or darkens) the screen's
// content. `drawSelf` draws the layer's rectangle with the colour it is given.
void visitAsBackdrop(engine::Node& layer, engine::RenderQueue& queue,
                     const engine::Transform& parentToScene, engine::Color parentColor,
                     const std::function<void(const engine::Transform&, engine::Color)>& drawSelf);
