#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "platform/desktop/AdPresenter.h"

namespace engine {
class Label;
class Sprite;
class TouchListener;
}  // namespace engine

// The desktop advertisements and the maker-side interstitial as engine nodes, drawn over the
// whole game: a banner strip along the bottom, and full-screen panels (dark, translucent,
// rounded) with a close button "閉じる". While a full-screen panel is up it swallows every touch;
// a tap on its close button closes it. The rewarded video shows its countdown and offers the
// close button only once the countdown is over.
//
// The program adds the overlay to the running scene above every layer and keeps it there; it
// calls `onFrame` every frame (the ad service's clock).
//
// The banner, the panels and the close button are made once and shown again: their rounded
// pictures and texts took 5-8 ms of the frame that showed them, a frame that also fills the whole
// window. Soon after the overlay enters the stage they are made ahead, one every quarter of a
// second, and made again only for another renderer, picture scale or visible rectangle.
class DesktopAdOverlay : public engine::Node, public AdPresenter {
  public:
    static constexpr int kZOrder = 100000;
    static constexpr float kBannerHeight = 100.0f;

    static DesktopAdOverlay* create(std::function<void(float)> onFrame);

    void showBanner() override;
    void hideBanner() override;
    int bannerHeightInPixels() const override;
    void showInterstitial(std::function<void()> closed) override;
    void showRewarded(int seconds, std::function<void()> closed) override;
    void updateCountdown(int secondsLeft) override;
    void finishCountdown() override;

    // The host's cross-promotion, closable like an interstitial.
    void showMakerInterstitial();

    bool isShowingFullScreen() const { return panel_ != nullptr; }
    // What the full-screen panel is ("rewarded video", "interstitial", "maker interstitial"),
    // or empty when none is up.
    const std::string& fullScreenName() const { return panelName_; }
    // The rewarded video's seconds left while it counts down; -1 otherwise.
    int countdownSecondsLeft() const { return countdownLeft_; }
    // The close button's rectangle in scene coordinates (empty when it is not offered).
    engine::Rect closeButtonRect() const;

    void onEnter() override;

    // Seconds after entering the stage until the first part is made ahead, and between parts.
    static constexpr float kPrepareDelay = 2.0f;
    static constexpr float kPrepareInterval = 0.25f;

    // What a full-screen panel is called and says, and whether it offers its close button.
    struct PanelText;

  private:
    // A part, with the renderer, picture scale and visible rectangle it was made for.
    struct Kept {
        engine::RefPtr<engine::Node> node;
        unsigned generation = 0;
        float scale = 0;
        engine::Rect visible;
    };
    // A full-screen panel: the veil over the game, the centred node its parts go into, and its
    // rounded picture, which the panels share (a megabyte of pixels at the window's size).
    struct Panel {
        Kept layer;
        engine::Node* content = nullptr;
        engine::Sprite* picture = nullptr;
    };

    explicit DesktopAdOverlay(std::function<void(float)> onFrame);

    static bool current(const Kept& kept);
    static Kept keep(engine::Node* node);
    engine::Node* banner();
    Panel& panel(const PanelText& text);
    engine::Sprite* panelPicture() const;
    engine::Node* closeButton();
    // Makes the next part not made for the window as it is; false when none is left.
    bool prepareNext();
    void prepareLater(float delay);

    void openPanel(const PanelText& text, std::function<void()> closed);
    void addCloseButton();
    void close();
    bool touchBegan(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);

    std::function<void(float)> onFrame_;
    Kept keptBanner_;
    std::map<std::string, Panel> panels_;
    Kept keptCloseButton_;
    engine::Node* banner_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Label* countdown_ = nullptr;
    std::function<void()> closed_;
    std::string panelName_;
    int countdownLeft_ = -1;
    bool closePressed_ = false;
};
