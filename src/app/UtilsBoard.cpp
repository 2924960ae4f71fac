/*
 * Maps scene positions to board cells and touches to scene positions.
 */
#include "app/UtilsBoard.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/runtime/Runtime.h"

namespace Utils {

engine::Point getIndexCoordinateOfPointOnRect(engine::Point point, engine::Rect rect, float step) {
    // Rows count down while y grows upward: top edge 100, y 75 and step 10 give floor(2.5), row 2.
    float row = std::floor((rect.origin.y + rect.size.height - point.y) / step);
    float column = std::floor((point.x - rect.origin.x) / step);
    return engine::Point(row, column);
}

engine::Point touchToPoint(const engine::Touch& touch) {
    return engine::Runtime::shared().view().viewToScene(touch.locationInView());
}

}  // namespace Utils
