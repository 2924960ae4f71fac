#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/AdService.h"

class AdPresenter;

// The desktop stand-in for the ad plug-in. "footer" is a banner, "gameover" an interstitial
// and "char_unlock" a rewarded video that pays after a 5 s countdown; other names behave as
// interstitials. Placements load after a short delay (Fill), never (NoFill: the load fails
// after the same delay) or at once (Instant). The banner loads by itself at init; a shown
// full-screen advertisement is used up and loads again once closed. Showing a placement that is
// not loaded starts loading it and shows nothing.
//
// Time passes through advance() (the program schedules it every frame, so headless runs follow
// the virtual clock). The listener and the presenter are not owned and must outlive the service.
class DesktopAdService : public AdService {
  public:
    enum class Fill { Fill, NoFill, Instant };

    static constexpr float kLoadDelay = 1.0f;
    static constexpr int kRewardSeconds = 5;

    DesktopAdService(Fill fill, AdPresenter& presenter);

    // "fill", "nofill" or "instant"; nothing for another text.
    static bool parseFill(const std::string& text, Fill& fill);
    // The text parseFill reads as `fill`.
    static const char* fillName(Fill fill);

    void init(AdListener* listener) override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;
    int bannerHeightInPixels(const std::string& name) override;

    void advance(float seconds);
    // How long advance() is sure to change nothing: until the first load ends or the countdown
    // shows its next second; a day when nothing waits.
    double quietSeconds() const;
    // How loads go from now on. With NoFill the loaded rewarded video is dropped (a service
    // that stops filling has none to show); back to filling, it is loaded again.
    void setFill(Fill fill);

  private:
    enum class Kind { Banner, Interstitial, Rewarded };

    static Kind kindOf(const std::string& name);
    void finishLoad(const std::string& name);
    void showFullScreen(const std::string& name, Kind kind);
    void closeFullScreen(const std::string& name);
    void advanceCountdown(float seconds);

    Fill fill_;
    AdPresenter& presenter_;
    AdListener* listener_ = nullptr;
    std::map<std::string, float> loading_;
    std::set<std::string> loaded_;
    bool bannerShown_ = false;
    std::string rewardedShowing_;
    float rewardLeft_ = 0.0f;
};
