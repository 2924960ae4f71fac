#pragma once

#include "platform/desktop/AdPresenter.h"

// Passes the stand-in ad service's calls on to the overlay that shows them, and asks the
// runtime for a frame with each (drawn where the picture changed): these calls are the only way the
// advertisements change the screen, so the frame loop can advance the service every frame without
// drawing every frame. The presenter it passes on to is not owned.
class RedrawingAdPresenter : public AdPresenter {
  public:
    explicit RedrawingAdPresenter(AdPresenter& shown) : shown_(shown) {}

    void showBanner() override;
    void hideBanner() override;
    int bannerHeightInPixels() const override { return shown_.bannerHeightInPixels(); }
    void showInterstitial(std::function<void()> closed) override;
    void showRewarded(int seconds, std::function<void()> closed) override;
    void updateCountdown(int secondsLeft) override;
    void finishCountdown() override;

  private:
    AdPresenter& shown_;
};
