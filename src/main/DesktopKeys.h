#pragma once

#include <string>

#include "engine/input/InputSink.h"

namespace engine {
class Button;
class Node;
class Runtime;
}  // namespace engine

// The desktop's two keys. Escape does what a finger would: with nothing laid over the game
// screen it taps the screen's menu button (the settings menu opens); otherwise it taps the close
// button of the front-most screen laid over it (the menu, or a screen opened from the menu), and
// does nothing when that screen has no close button (a question waiting for an answer, the
// how-to-play pages before their last page). Close buttons are the two close pictures and the
// V of the paged screens' bar (not the ranking's V, which starts a new game). F12
// saves the next frame as screenshots/quorvel-<time>.png in the writable directory.
//
// The taps are real touches queued into the runtime, so they run on the next frame like any
// other input, and a replayed Escape does exactly what the recorded one did.
class DesktopKeys {
  public:
    DesktopKeys(engine::Runtime& runtime, std::string writableDirectory);

    void handle(engine::Key key);

    // The button Escape would tap now, or nullptr.
    engine::Button* escapeTarget() const;
    // Where F12 saves a screenshot taken now.
    std::string screenshotPath() const;

  private:
    void tap(const engine::Button* button);
    void saveScreenshot();

    engine::Runtime& runtime_;
    std::string writableDirectory_;
};
