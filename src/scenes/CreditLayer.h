#pragma once

#include <string>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/render/AtlasHold.h"
#include "engine/ui/Button.h"

namespace engine {
class Sprite;
}

// The credits picture with three buttons stacked on its lower part: close, the privacy policy
// and the maker's social-media page (the two links open in the system's browser). The settings
// menu adds it to the game screen and slides it down into place; it swallows every touch and
// removes itself when closed. It stores nothing.
class CreditLayer : public BaseLayer {
  public:
    static constexpr float kButtonGap = 16.0f;
    static constexpr float kCloseWidthShare = 0.4f;

    // An autoreleased credits screen, or nullptr when it cannot be built. Loads
    // "credit-0001.plist".
    static CreditLayer* create();
    // The atlases it draws from, so that it can be opened once their pictures are ready.
    static const std::vector<std::string>& atlases();

    void onEnter() override;

    // Builds the screen afresh; runs each time the layer enters the stage.
    void constructLayout();

    void btnClosePressed(engine::Button* sender, engine::TouchEventType type);
    void btnPrivacyPressed(engine::Button* sender, engine::TouchEventType type);
    void btnTwitterPressed(engine::Button* sender, engine::TouchEventType type);

    engine::Sprite* creditsPicture() const { return credits_; }

  protected:
    CreditLayer() = default;
    bool init() override;

  private:
    using Handler = void (CreditLayer::*)(engine::Button*, engine::TouchEventType);

    engine::Button* creditButton(Handler handler, const char* picture, engine::Point position);

    engine::Sprite* credits_ = nullptr;

    // Released with the screen; the pictures go with it.
    engine::AtlasHold atlases_;
};
