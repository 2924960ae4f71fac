#pragma once

#include <functional>

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The start-up screen: "splash_1.png" fades out and "splash_2.png" fades in, then the layer
// hands over to the game screen in the same scene (2.4 s after it entered the stage) and
// removes itself. Nothing beneath can be touched meanwhile. The music starts with it.
// Its backdrop is clear black: the layer paints nothing of its own and shows the pictures as they
// are.
//
// The screen it hands over to is given by whoever makes it; `create()` and `createScene()`
// without one hand over to the game screen and are defined with the screens, which this layer
// does not know.
class SplashLayer : public BaseLayer {
  public:
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.5f;

    // Makes the screen that follows the splash (autoreleased), or nothing.
    using NextScreen = std::function<engine::Node*()>;

    // A new scene whose only child is a new splash layer.
    static engine::Scene* createScene();
    static engine::Scene* createScene(NextScreen next);
    static SplashLayer* create();
    static SplashLayer* create(NextScreen next);
    // Starts decoding the splash pictures ahead of the layer (see ImageDecoder).
    static void prefetchPictures();

    bool init() override;
    void onEnter() override;

  private:
    SplashLayer() = default;

    void constructLayout();
    void prefetchGameScreen();
    void handOver();

    NextScreen next_;
    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
