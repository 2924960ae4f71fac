#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace bench {

// The busy frame of BusyScene built from real nodes: a scene with a full-screen background
// sprite, 300 faded sprites from one atlas (every third one turning) and 40 labels on shared
// text pages, so the cost of the node traversal is measured as the game pays it.
class BusyNodeScene {
  public:
    BusyNodeScene();

    void step();
    engine::Scene& scene() { return *scene_; }

  private:
    engine::RefPtr<engine::Scene> scene_;
    std::vector<engine::Sprite*> turning_;
};

}  // namespace bench
