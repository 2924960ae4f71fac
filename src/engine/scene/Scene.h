#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a node tree that the Runtime shows. Its content size is the visible size of the
// Runtime's view when it is made; anchor and position stay at (0, 0), so scene coordinates and
// the scene's own space are the same.
class Scene : public Node {
  public:
    static Scene* create();

  protected:
    Scene();
};

}  // namespace engine
