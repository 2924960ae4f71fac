#pragma once

#include <functional>

// What the desktop ad service puts on screen: a banner strip, a closable full-screen
// interstitial and a rewarded video with a countdown. The service decides when; a presenter
// only draws and reports the close button. Implemented with engine nodes by DesktopAdOverlay.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;

    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    // Banner height in window pixels while it is shown.
    virtual int bannerHeightInPixels() const = 0;

    // `closed` runs once, when the player closes the advertisement.
    virtual void showInterstitial(std::function<void()> closed) = 0;
    // Shows the video with `seconds` left; the service counts down with updateCountdown and
    // allows closing with finishCountdown.
    virtual void showRewarded(int seconds, std::function<void()> closed) = 0;
    virtual void updateCountdown(int secondsLeft) = 0;
    virtual void finishCountdown() = 0;
};
