/*
 * Draws a layer between its children with negative z-order and the rest, multiplying the parent's
 * colour into the layer's own rectangle only.
 */
#include "app/BackdropVisit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Node.h"

namespace {

// Multiplies two channels as fractions of 255, and adding 127 rounds to nearest: 200 and 200 give
// 157, not 156.
std::uint8_t scaled(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

}  // namespace

void visitAsBackdrop(engine::Node& layer, engine::RenderQueue& queue,
                     const engine::Transform& parentToScene, engine::Color parentColor,
                     const std::function<void(const engine::Transform&, engine::Color)>& drawSelf) {
    if (!layer.isVisible()) {
        return;
    }
    const engine::Transform toScene = layer.nodeToParentTransform().then(parentToScene);
    const engine::Color own = layer.color();
    const engine::Color backdrop(scaled(own.r, parentColor.r), scaled(own.g, parentColor.g),
                                 scaled(own.b, parentColor.b),
                                 scaled(layer.opacity(), parentColor.a));
    const std::vector<engine::Node*>& children = layer.children();
    std::size_t i = 0;
    // Relies on children being in ascending z-order, since the loop stops at the first
    // non-negative one; the second loop continues from there.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) {
        children[i]->visit(queue, toScene, parentColor);
    }
    drawSelf(toScene, backdrop);
    for (; i < children.size(); ++i) {
        children[i]->visit(queue, toScene, parentColor);
    }
}
