#pragma once

#include <string>
#include <vector>

#include "app/CommonPopupLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"

namespace engine {
class IntervalAction;
class Sprite;
}  // namespace engine

// Asks before the game in progress is thrown away. A box with OK and cancel slides up onto the
// bottom edge; OK erases the saved game and starts a new game on a new game screen, which
// replaces the old one (and this popup with it); cancel closes the popup and play goes on. The
// settings menu adds it to the game screen; it swallows every touch and hides the "footer"
// banner advertisement while it is on the stage.
class ConfirmRetryPopup : public CommonPopupLayer {
  public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kHoldSeconds = 0.2f;
    static constexpr float kButtonGap = 12.0f;
    static constexpr float kButtonY = 80.0f;

    // An autoreleased popup, or nullptr when it cannot be built. Loads
    // "retry_confirm_popup-0001.plist".
    static ConfirmRetryPopup* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;
    void onExit() override;

    // The box's slide onto the bottom edge, already bound to the box, for any node to run.
    engine::IntervalAction* showAction();
    // A short hold, then the popup removes itself; run by the popup.
    engine::IntervalAction* hideAction();

    void btnAgreePressed(engine::Button* sender, engine::TouchEventType type);
    void btnNotAgreePressed(engine::Button* sender, engine::TouchEventType type);

    engine::Sprite* box() const { return box_; }
    engine::Button* okButton() const { return okButton_; }
    engine::Button* cancelButton() const { return cancelButton_; }

  protected:
    ConfirmRetryPopup() = default;
    bool init();
    void constructUI();

  private:
    engine::Sprite* box_ = nullptr;
    engine::Button* okButton_ = nullptr;
    engine::Button* cancelButton_ = nullptr;
    bool closing_ = false;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
