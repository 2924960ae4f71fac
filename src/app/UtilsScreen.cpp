// Utils: the host's screen measures in scene units, solid rectangles and touch positions.

#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/input/Touch.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Sprite.h"
#include "platform/HostClasses.h"

float Utils::getScreenScale() {
    return engine::HostCalls::callStaticFloat(HostClasses::kActivity, HostClasses::kGetDensity,
                                              HostClasses::kGetDensitySignature)
        .value_or(1.0f);
}

// length x visible / (pixels / d) / d reduces to length x visible / pixels, so the density
// cancels out; a host that reports no screen size (0 pixels) gives 0 rather than a division by
// zero.
float Utils::convertToOpenGLPoint(float length, Orientation orientation) {
    const bool horizontal = orientation == Orientation::Horizontal;
    const char* method = horizontal ? HostClasses::kGetScreenWidth : HostClasses::kGetScreenHeight;
    const int pixels = engine::HostCalls::callStaticInt(HostClasses::kActivity, method,
                                                        HostClasses::kScreenSizeSignature)
                           .value_or(0);
    if (pixels == 0) {
        return 0.0f;
    }
    const float visible = horizontal ? VisibleRect::width() : VisibleRect::height();
    return length * visible / static_cast<float>(pixels);
}

engine::Sprite* Utils::createBatchedLayerColor(engine::Color color, float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        const auto window = engine::Runtime::shared().view().visibleRect().size;
        width = window.width;
        height = window.height;
    }
    auto* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0.0f, 0.0f, width, height));
    sprite->setColor(engine::Color(color.r, color.g, color.b, 255));
    sprite->setOpacity(color.a);
    sprite->setAnchorPoint(engine::Point(0.0f, 0.0f));
    return sprite;
}

Point Utils::touchToPoint(const engine::Touch& touch) {
    return engine::Runtime::shared().view().viewToScene(touch.locationInView());
}
