#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/render/View.h"

// The application object the platform drives. Launching sets up the frame loop, the 750 x 1334
// design screen for the frame and the host's density, the asset search paths, the splash scene,
// the player record and the advertisements; the background stops the frame loop and the
// foreground starts it again, and nothing else.
//
// Made by whoever starts the native side (the desktop program, or the host's load of the
// library); constructing a second one replaces the first as the current application. The
// window (the view's frame) is the platform's: it has set the frame size before launch.
class GameApp : public engine::Application {
  public:
    static constexpr engine::Size kDesignSize{750, 1334};
    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Stretch on frames narrower than 1500 pixels at their density; else keep the height on
    // screens narrower than the design's aspect, and keep the width on the others.
    static engine::ResolutionPolicy designPolicyFor(engine::Size framePixels, float density);

    bool launchFinished() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
