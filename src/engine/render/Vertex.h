#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One corner of drawn geometry. `position` is in scene units while the node tree emits it and in
// window pixels once the RenderQueue has mapped it; `texCoord` is normalised (0..1, origin at the
// top-left of the texture). The layout matches SDL_Vertex so batches go to SDL without copying.
struct Vertex {
    Point position;
    Color color;
    Point texCoord;
};

}  // namespace engine
