/*
 * Simulates the loading and playing of advertisements with plain timers. A placement passes from
 * loading_ to loaded_ through finishLoad(), leaves loaded_ when it is shown full screen, and is
 * cached again by closeFullScreen() once the presenter reports the close. advance() drives both
 * the load delays and the reward countdown, so neither moves unless it is called.
 */
#include "platform/desktop/DesktopAdService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/AdListener.h"
#include "platform/desktop/AdPresenter.h"

namespace {

constexpr const char* kBanner = "footer";
constexpr const char* kRewarded = "char_unlock";

}  // namespace

DesktopAdService::DesktopAdService(Fill fill, AdPresenter& presenter)
    : fill_(fill), presenter_(presenter) {}

bool DesktopAdService::parseFill(const std::string& text, Fill& fill) {
    if (text == "fill") {
        fill = Fill::Fill;
    } else if (text == "nofill") {
        fill = Fill::NoFill;
    } else if (text == "instant") {
        fill = Fill::Instant;
    } else {
        return false;
    }
    return true;
}

const char* DesktopAdService::fillName(Fill fill) {
    switch (fill) {
        case Fill::NoFill:
            return "nofill";
        case Fill::Instant:
            return "instant";
        case Fill::Fill:
            return "fill";
    }
    return "fill";
}

DesktopAdService::Kind DesktopAdService::kindOf(const std::string& name) {
    if (name == kBanner) {
        return Kind::Banner;
    }
    return name == kRewarded ? Kind::Rewarded : Kind::Interstitial;
}

void DesktopAdService::init(AdListener* listener) {
    // Set before cache(), because with Instant the load finishes inside that call and reports to
    // the listener at once.
    listener_ = listener;
    cache(kBanner);
}

void DesktopAdService::cache(const std::string& name) {
    // A repeated request neither restarts a running delay nor reports a loaded placement again.
    if (loaded_.count(name) != 0 || loading_.count(name) != 0) {
        return;
    }
    if (fill_ == Fill::Instant) {
        finishLoad(name);
        return;
    }
    loading_[name] = kLoadDelay;
}

void DesktopAdService::setFill(Fill fill) {
    fill_ = fill;
    // Only the rewarded placement is dropped. Other loads under way run on and fail at their end,
    // because finishLoad() looks at fill_ at that moment.
    if (fill == Fill::NoFill) {
        loaded_.erase(kRewarded);
        loading_.erase(kRewarded);
    } else {
        cache(kRewarded);
    }
}

bool DesktopAdService::isAvailable(const std::string& name) {
    return loaded_.count(name) != 0;
}

void DesktopAdService::show(const std::string& name) {
    if (!isAvailable(name)) {
        // This call shows nothing even with Instant, where cache() has the placement loaded on
        // return; the caller has to ask again.
        cache(name);
        return;
    }
    const Kind kind = kindOf(name);
    if (kind == Kind::Banner) {
        if (!bannerShown_) {
            bannerShown_ = true;
            presenter_.showBanner();
        }
        return;
    }
    showFullScreen(name, kind);
}

void DesktopAdService::hide(const std::string& name) {
    if (kindOf(name) == Kind::Banner && bannerShown_) {
        bannerShown_ = false;
        presenter_.hideBanner();
    }
}

int DesktopAdService::bannerHeightInPixels(const std::string&) {
    return bannerShown_ ? presenter_.bannerHeightInPixels() : 0;
}

void DesktopAdService::advance(float seconds) {
    // Finished names are gathered first, since a listener that calls cache() from finishLoad()
    // would change loading_ during the loop. Each name is erased before its report, so such a call
    // can start the load anew.
    std::vector<std::string> done;
    for (auto& [name, left] : loading_) {
        left -= seconds;
        if (left <= 0.0f) {
            done.push_back(name);
        }
    }
    for (const auto& name : done) {
        loading_.erase(name);
        finishLoad(name);
    }
    advanceCountdown(seconds);
}

double DesktopAdService::quietSeconds() const {
    constexpr double kDay = 86400.0;
    double quiet = kDay;
    for (const auto& [name, left] : loading_) {
        quiet = std::min(quiet, static_cast<double>(std::max(0.0f, left)));
    }
    if (!rewardedShowing_.empty() && rewardLeft_ > 0.0f) {
        // The shown number is the remaining time rounded up; it changes when that passes a
        // whole second.
        const float sinceWhole = rewardLeft_ - std::floor(rewardLeft_);
        // With 3.4 seconds left the display reads 4 and changes once 0.4 seconds have passed, so
        // 0.4 is the limit here.
        quiet = std::min(quiet, static_cast<double>(sinceWhole > 0.0f ? sinceWhole : 0.0f));
    }
    return quiet;
}

void DesktopAdService::finishLoad(const std::string& name) {
    if (fill_ == Fill::NoFill) {
        if (listener_) {
            listener_->adViewDidFailToReceiveAdWithError(name, "no fill");
        }
        return;
    }
    loaded_.insert(name);
    if (listener_) {
        listener_->adViewDidReceiveAd(name);
    }
}

void DesktopAdService::showFullScreen(const std::string& name, Kind kind) {
    // Taken out before anything is shown; otherwise the cache() call at closing would find it
    // still loaded and do nothing.
    loaded_.erase(name);
    if (listener_) {
        listener_->adViewWillPresentScreen(name);
    }
    auto closed = [this, name] { closeFullScreen(name); };
    if (kind == Kind::Rewarded) {
        rewardedShowing_ = name;
        rewardLeft_ = static_cast<float>(kRewardSeconds);
        presenter_.showRewarded(kRewardSeconds, closed);
    } else {
        presenter_.showInterstitial(closed);
    }
}

void DesktopAdService::closeFullScreen(const std::string& name) {
    // When a rewarded video opens over an interstitial, DesktopAdOverlay closes the interstitial
    // after rewardedShowing_ has been set, so only the matching name may end the countdown.
    if (name == rewardedShowing_) {
        rewardedShowing_.clear();
    }
    if (listener_) {
        listener_->adViewWillDismissScreen(name);
        listener_->adViewDidDismissScreen(name);
    }
    cache(name);
}

// The video pays once its countdown reaches zero, and only then may it be closed.
void DesktopAdService::advanceCountdown(float seconds) {
    // The second test makes the reward single: a step of 0.5 with 0.3 left ends at -0.2 and pays,
    // and later calls stop here although the name stays set until the video is closed.
    if (rewardedShowing_.empty() || rewardLeft_ <= 0.0f) {
        return;
    }
    rewardLeft_ -= seconds;
    if (rewardLeft_ > 0.0f) {
        presenter_.updateCountdown(static_cast<int>(std::ceil(rewardLeft_)));
        return;
    }
    presenter_.finishCountdown();
    if (listener_) {
        listener_->reward(rewardedShowing_, "coin", 1.0);
    }
}
