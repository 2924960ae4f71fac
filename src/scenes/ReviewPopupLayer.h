#pragma once

#include "app/CommonPopupLayer.h"
#include "engine/ui/Button.h"

namespace engine {
class Sprite;
}

// Asks the player to review the game in the app store: a box with a review button, which opens
// the store page and leaves the prompt up, and a close button. A half-transparent black veil
// swallows every touch, so the settings menu under it (its opener and parent) cannot be touched
// until it closes. It takes its pictures from the settings atlas and records nothing.
class ReviewPopupLayer : public CommonPopupLayer {
  public:
    static constexpr float kCloseButtonY = 40.0f;

    // An autoreleased prompt, or nullptr when it cannot be built.
    static ReviewPopupLayer* create();

    void btnClosePressed(engine::Button* sender, engine::TouchEventType type);
    void btnReviewPressed(engine::Button* sender, engine::TouchEventType type);

    engine::Sprite* box() const { return box_; }

  protected:
    ReviewPopupLayer() = default;
    bool init();
    void constructLayout();

  private:
    engine::Sprite* box_ = nullptr;
};
