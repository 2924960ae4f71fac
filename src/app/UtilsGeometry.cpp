/*
 * Computes line coefficients, directions and signed angles from plain points, keeping no state.
 */
#include "app/UtilsGeometry.h"

#include <cmath>
#include <limits>

namespace Utils {

engine::Point linearEquation(engine::Point p1, engine::Point p2) {
    // The points need different x values, since their difference is the divisor.
    float slope = (p2.y - p1.y) / (p2.x - p1.x);
    return engine::Point(slope, p1.y - p1.x * slope);
}

engine::Point vectorDirection(engine::Point from, engine::Point to) {
    return to - from;
}

float getAngleBetweenVectors(engine::Point a, engine::Point b) {
    auto normalised = [](engine::Point v) {
        float length = std::sqrt(v.x * v.x + v.y * v.y);
        // Vectors shorter than 1e-6 pass unchanged, which avoids dividing by zero.
        return length < 1e-6f ? v : v / length;
    };
    engine::Point na = normalised(a);
    engine::Point nb = normalised(b);
    // The cross product carries the sign: (1, 0) to (0, 1) gives atan2(1, 0), so 90 degrees.
    float angle = std::atan2(na.x * nb.y - na.y * nb.x, na.x * nb.x + na.y * nb.y);
    if (std::fabs(angle) < std::numeric_limits<float>::epsilon()) {
        return 0.0f;
    }
    return angle * 57.29578f;
}

}  // namespace Utils
