/*
 * Builds the root node of a scene, sized from the shared Runtime's view at construction, and hands
 * it out autoreleased.
 */
#include "engine/scene/Scene.h"

#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Scene::Scene() {
    setContentSize(Runtime::shared().view().visibleRect().size);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->autorelease();
    return scene;
}

}  // namespace engine
