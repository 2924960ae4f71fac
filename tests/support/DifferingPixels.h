#pragma once

#include "engine/render/Image.h"

// How many pixels of two pictures of one size differ; -1 when the sizes differ or they are empty.
inline int differingPixels(const engine::Image& a, const engine::Image& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.empty()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) == b.pixel(x, y) ? 0 : 1;
        }
    }
    return differing;
}
