#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Vertex.h"

namespace engine {

// Cuts a triangle to an axis-aligned rectangle on the CPU, so that clipped drawing needs no
// scissor change (which would end a batch). The renderer interpolates texture coordinates and
// colours linearly across a triangle, so the cut corners take the same linear mix and the kept
// part looks exactly as before.
//
// Writes the kept convex polygon into `out` in order (at most seven corners: a triangle cut by
// four edges) and returns how many corners it has; fewer than three means nothing is left.
int clipTriangle(const Vertex (&triangle)[3], const Rect& clip, Vertex (&out)[7]);

}  // namespace engine
