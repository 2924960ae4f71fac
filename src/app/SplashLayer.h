#pragma once

#include <functional>
#include <optional>

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/render/Image.h"
#include "engine/render/View.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The start-up screen: "splash_1.png" fades out and "splash_2.png" fades in, then the layer
// hands over to the following (the game) screen in the same scene (2.4 s after it entered the
// stage) and removes itself. Nothing beneath can be touched meanwhile. The music starts with it;
// the text libraries open while "splash_2.png" holds still, so the game screen does not wait.
// Its backdrop is clear black: the layer paints nothing of its own and shows the pictures as they
// are.
//
// The screen it hands over to is given by the program, which knows the screens this layer does
// not: once before launch for every splash, or to one splash as it is made.
class SplashLayer : public BaseLayer {
  public:
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kFadeSeconds = 0.5f;

    // The screen that follows the splash: how to make it (autoreleased, or nothing), how to
    // start its pictures decoding while the splash shows, and work its first frame would do
    // that can be done ahead (run in a frame of the last hold, where nothing moves).
    struct FollowingScreen {
        std::function<engine::Node*()> create;
        std::function<void()> prefetch;
        std::function<void()> prepare;
    };

    // The screen every splash made without one of its own hands over to.
    static void setFollowingScreen(FollowingScreen following);

    // A new scene whose only child is a new splash layer.
    static engine::Scene* createScene();
    static engine::Scene* createScene(FollowingScreen following);
    static SplashLayer* create();
    static SplashLayer* create(FollowingScreen following);
    // Starts decoding the splash pictures ahead of the layer (see ImageDecoder).
    static void prefetchPictures();
    // The splash's first frame ("splash_1.png" at the visible centre over black) drawn on the
    // processor for a frame that `view` maps, from the prefetched pictures; nothing when they
    // were not prefetched (SpriteFrameCache::drawnEarly).
    static std::optional<engine::Image> firstFrameDrawnEarly(const engine::View& view);

    bool init() override;
    void onEnter() override;

  private:
    SplashLayer() = default;

    void constructLayout();
    void prefetchFollowingScreen();
    void prepareFollowingScreen();
    void handOver();

    FollowingScreen following_;
    // Released at the hand-over, before the following screen is made; the pictures go with it.
    engine::AtlasHold atlases_;
};
