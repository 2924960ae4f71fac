#pragma once

#include "app/BaseLayer.h"

namespace engine {
class Scene;
}

// The start-up screen: "splash_1.png" fades out and "splash_2.png" fades in, then the layer
// hands over to the game screen in the same scene (2.4 s after it entered the stage) and
// removes itself. Nothing beneath can be touched meanwhile. The music starts with it.
//
// Its backdrop is clear. The engine multiplies a node's colour and opacity into its children, so
// the layer itself stays neutral (white, opaque) after its set-up and paints no rectangle;
// otherwise the clear black would hide the pictures.
class SplashLayer : public BaseLayer {
  public:
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.5f;

    // A new scene whose only child is a new splash layer.
    static engine::Scene* createScene();
    static SplashLayer* create();

    bool init() override;
    void onEnter() override;

  protected:
    void draw(engine::RenderQueue& queue, const engine::Transform& toScene,
              engine::Color color) override;

  private:
    SplashLayer() = default;

    void constructLayout();
    void handOver();
};
