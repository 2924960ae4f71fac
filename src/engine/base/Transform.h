#pragma once

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {

// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// `then(parent)` composes so that the result first applies this, then the parent.
struct Transform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Transform identity() { return {}; }

    constexpr Point apply(Point p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }

    constexpr Transform then(const Transform& parent) const {
        return {parent.a * a + parent.c * b,
                parent.b * a + parent.d * b,
                parent.a * c + parent.c * d,
                parent.b * c + parent.d * d,
                parent.a * tx + parent.c * ty + parent.tx,
                parent.b * tx + parent.d * ty + parent.ty};
    }

    Transform inverse() const {
        float det = a * d - b * c;
        if (det == 0.0f) {
            return {};
        }
        float inv = 1.0f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

}  // namespace engine
