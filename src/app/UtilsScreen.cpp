/*
 * Builds solid rectangles as sprites, sized by the caller or from the view's visible rectangle.
 */
#include "app/UtilsScreen.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Sprite.h"

namespace Utils {

engine::Sprite* createBatchedLayerColor(engine::Color color, float width, float height) {
    // One non-positive side replaces both: width 50 with height 0 takes the window's full size.
    if (width <= 0.0f || height <= 0.0f) {
        const auto window = engine::Runtime::shared().view().visibleRect().size;
        width = window.width;
        height = window.height;
    }
    auto* sprite = engine::Sprite::createSolid(color, engine::Size(width, height));
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    return sprite;
}

}  // namespace Utils
