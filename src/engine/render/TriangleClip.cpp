#include "engine/render/TriangleClip.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A convex polygon gains at most one corner per edge: 3 + 4. Rounding on nearly flat triangles
// could make a pass cross more often; what would not fit is left out (a sliver of no area).
constexpr int kMaxCorners = 7;

// Rounded to the nearest; the mix of two channels never leaves 0..255.
std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(a) + static_cast<float>(b - a) * t));
}

Color mixColor(Color a, Color b, float t) {
    if (a == b) {
        return a;
    }
    return Color(mixChannel(a.r, b.r, t), mixChannel(a.g, b.g, t), mixChannel(a.b, b.b, t),
                 mixChannel(a.a, b.a, t));
}

Vertex mix(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.position = Point(a.position.x + (b.position.x - a.position.x) * t,
                       a.position.y + (b.position.y - a.position.y) * t);
    v.texCoord = Point(a.texCoord.x + (b.texCoord.x - a.texCoord.x) * t,
                       a.texCoord.y + (b.texCoord.y - a.texCoord.y) * t);
    v.color = mixColor(a.color, b.color, t);
    return v;
}

// One edge of the rectangle: keeps the side where `sign * (coordinate - limit) >= 0`.
struct Edge {
    bool vertical;  // true: the edge is a line of constant x
    float limit;
    float sign;

    float distance(const Vertex& v) const {
        return sign * ((vertical ? v.position.x : v.position.y) - limit);
    }
};

bool allInside(const Edge& edge, const Vertex* in, int count) {
    for (int i = 0; i < count; ++i) {
        if (edge.distance(in[i]) < 0) {
            return false;
        }
    }
    return true;
}

int clipAgainst(const Edge& edge, const Vertex* in, int count, Vertex* out) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const Vertex& current = in[i];
        const Vertex& next = in[(i + 1) % count];
        float dCurrent = edge.distance(current);
        float dNext = edge.distance(next);
        if (dCurrent >= 0 && kept < kMaxCorners) {
            out[kept++] = current;
        }
        if ((dCurrent >= 0) != (dNext >= 0) && kept < kMaxCorners) {
            out[kept++] = mix(current, next, dCurrent / (dCurrent - dNext));
        }
    }
    return kept;
}

}  // namespace

int clipTriangle(const Vertex (&triangle)[3], const Rect& clip, Vertex (&out)[7]) {
    const Edge edges[] = {{true, clip.minX(), 1.0f},
                          {true, clip.maxX(), -1.0f},
                          {false, clip.minY(), 1.0f},
                          {false, clip.maxY(), -1.0f}};
    Vertex buffers[2][kMaxCorners];
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        buffers[0][i] = triangle[i];
    }
    int from = 0;
    for (const Edge& edge : edges) {
        // Most edges of a clip miss a given triangle altogether.
        if (allInside(edge, buffers[from], count)) {
            continue;
        }
        count = clipAgainst(edge, buffers[from], count, buffers[1 - from]);
        from = 1 - from;
        if (count < 3) {
            return 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        out[i] = buffers[from][i];
    }
    return count;
}

}  // namespace engine
