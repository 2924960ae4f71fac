#pragma once

#include <string>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/render/AtlasWait.h"
#include "engine/ui/Button.h"

namespace engine {
class Sprite;
}

// The settings menu, the hub of every secondary screen: a panel with a close button over a
// 3 x 3 grid of picture buttons (retry, how to play, sound; store, credits, review; ranking,
// robot catalog, centre parts). The game screen adds it at z-order 999; it swallows every touch.
//
// The how-to-play pages, the review prompt, the catalog and the centre-part screen open as its
// children and show the menu again when they close; the retry confirmation, the credits and the
// ranking go onto the game screen and replace the menu.
class SettingsLayer : public BaseLayer {
  public:
    static constexpr int kOverlayZOrder = 999;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kCloseButtonY = 96.0f;

    // An autoreleased menu, or nullptr when it cannot be built. Loads "settings-0001.plist".
    static SettingsLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;

    // Builds the menu afresh; runs each time the layer enters the stage.
    void constructLayout();

    void btnClosePressed(engine::Button* sender, engine::TouchEventType type);
    void btnRetryPressed(engine::Button* sender, engine::TouchEventType type);
    void btnHowToPlayPressed(engine::Button* sender, engine::TouchEventType type);
    void btnToggleSoundPressed(engine::Button* sender, engine::TouchEventType type);
    void btnStorePressed(engine::Button* sender, engine::TouchEventType type);
    void btnCreditPressed(engine::Button* sender, engine::TouchEventType type);
    void btnReviewPressed(engine::Button* sender, engine::TouchEventType type);
    void btnRankingPressed(engine::Button* sender, engine::TouchEventType type);
    void btnGalleryPressed(engine::Button* sender, engine::TouchEventType type);
    void btnAddCharacterPressed(engine::Button* sender, engine::TouchEventType type);

    // The sound button's picture for the current sound switch.
    static const char* soundPicture();

    engine::Sprite* panel() const { return panel_; }
    engine::Button* soundButton() const { return soundButton_; }

  protected:
    SettingsLayer() = default;
    bool init() override;

  private:
    using Handler = void (SettingsLayer::*)(engine::Button*, engine::TouchEventType);

    engine::Button* menuButton(Handler handler, const char* picture, engine::Point position,
                               const char* sound);
    // Puts `screen` on the game screen one visible height above its place, slides it down and
    // closes the menu.
    void slideOntoGameScreen(engine::Node* screen);

    engine::Sprite* dim_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Button* soundButton_ = nullptr;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
    // Each screen the menu opens waits for its pictures; the menu stays meanwhile.
    engine::AtlasWait opening_;
};
