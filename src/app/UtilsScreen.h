#pragma once

#include "engine/base/Geometry.h"
#include "platform/ScreenMeasures.h"

namespace engine {
class Sprite;
}  // namespace engine

// The host's screen measures in scene units, and solid rectangles.
namespace Utils {

using Orientation = ScreenMeasures::Orientation;
// The host's screen density; 1.0 when the host cannot tell.
inline float getScreenScale() {
    return ScreenMeasures::density();
}
// A length in screen pixels as scene units along the width or the height; 0 when the host
// reports no screen size.
inline float convertToOpenGLPoint(float length, Orientation orientation) {
    return ScreenMeasures::toSceneUnits(length, orientation);
}
// An untextured sprite showing a solid rectangle, anchored at its bottom-left corner; a width
// or height of 0 or less gives a rectangle of the window's size. Autoreleased.
engine::Sprite* createBatchedLayerColor(engine::Color color, float width, float height);

}  // namespace Utils
