#pragma once

#include <optional>

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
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

    // Stretch on frames narrower than 1500 pixels at their density. Otherwise keep the height
    // on screens narrower than the design's aspect; on the others keep the width when that
    // leaves the scene at least the design's height (less one unit of rounding: a
    // 1080 x 1920 phone is 1333.3 units high), and keep the height on every other frame, so
    // the layout, which needs the design's height, is always wholly visible; it follows the
    // visible width. (Keeping the width of a frame clearly wider than the design,
    // a tablet or a square window, would leave too little height and push the tray off.)
    static engine::ResolutionPolicy designPolicyFor(engine::Size framePixels, float density);

    // Before anything is read: where the assets are looked for.
    static void setSearchPaths();
    // Before the window opens: the splash pictures decoding on the side while the platform sets
    // up its window and graphics.
    static void prepareAhead();
    // The first frame, drawn on the processor for a window of `framePixels` at `density`, for
    // the window to show while its renderer comes up; nothing when it cannot be drawn yet.
    static std::optional<engine::Image> firstFrameDrawnEarly(engine::Size framePixels,
                                                             float density);

    bool launchFinished() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};
