/*
 * Paints a node's content rectangle in its own fill colour, tinted at draw time by the colour and
 * opacity passed down to it.
 */
#include "engine/scene/FilledRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

FilledRect* FilledRect::create(Point from, Point to, Color fillColor) {
    auto* rect = new FilledRect(from, to, fillColor);
    rect->autorelease();
    return rect;
}

FilledRect::FilledRect(Point from, Point to, Color fillColor) : fill_(fillColor) {
    // The corners may come in any order: (30, 10) and (10, 50) give position (10, 10) and size 20
    // x 40.
    setPosition(std::min(from.x, to.x), std::min(from.y, to.y));
    setContentSize(Size(std::abs(to.x - from.x), std::abs(to.y - from.y)));
}

void FilledRect::draw(RenderQueue& queue, const Transform& toScene, Color color) {
    auto mix = [](std::uint8_t a, std::uint8_t b) {
        // Adding 127 rounds to the nearest value: 200 and 200 give 40127 / 255 = 157. A factor of
        // 255 leaves the other value unchanged.
        return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
    };
    Color shown(mix(fill_.r, color.r), mix(fill_.g, color.g), mix(fill_.b, color.b),
                mix(fill_.a, color.a));
    if (shown.a == 0) {
        return;
    }
    Vertex corners[4];
    solidCorners(contentSize(), toScene, shown, corners);
    queue.addQuad(nullptr, corners);
}

}  // namespace engine
