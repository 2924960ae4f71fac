/*
 * Paints a node's content rectangle in one colour as a quad without a texture. Creation splits the
 * given colour: its RGB becomes the node's colour and its alpha the node's opacity, and draw()
 * receives the colour to paint from the node's visit.
 */
#include "engine/scene/ColorLayer.h"

#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ColorLayer::ColorLayer() {
    setCascadesOpacity(false);
    setCascadesColor(false);
}

ColorLayer* ColorLayer::create(Color color) {
    auto* layer = new ColorLayer();
    layer->initWithColor(color);
    layer->autorelease();
    return layer;
}

ColorLayer* ColorLayer::create(Color color, float width, float height) {
    auto* layer = new ColorLayer();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool ColorLayer::initWithColor(Color color) {
    // The size is read once, here; a later change of the view does not resize the layer.
    Size visible = Runtime::shared().view().visibleRect().size;
    return initWithColor(color, visible.width, visible.height);
}

bool ColorLayer::initWithColor(Color color, float width, float height) {
    // Checked before anything is set, so a refused call leaves the layer as it was.
    if (std::isnan(width) || std::isnan(height)) {
        return false;
    }
    setColor(color);
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(RenderQueue& queue, const Transform& toScene, Color color) {
    // A fully transparent fill adds no quad to the queue.
    if (color.a == 0) {
        return;
    }
    Vertex corners[4];
    solidCorners(contentSize(), toScene, color, corners);
    queue.addQuad(nullptr, corners);
}

std::string ColorLayer::description() const {
    Color c = color();
    return Node::description() + " rgb=(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
           std::to_string(c.b) + ")";
}

}  // namespace engine
