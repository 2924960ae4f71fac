/*
 * Drives the desktop ad service by hand-fed time and checks what it tells its listener and asks of
 * its presenter. Both collaborators turn each call into a short string, so a test compares whole
 * ordered lists and an extra call fails it as surely as a missing one. The tests move time with
 * advance(), and an ad on screen ends when the test calls the closing callback that the presenter
 * kept. The fill mode given to make() decides whether placements load after a delay, at once or
 * not at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/AdListener.h"
#include "platform/desktop/AdPresenter.h"
#include "platform/desktop/DesktopAdService.h"

namespace {

using Events = std::vector<std::string>;

// Keeps the kind of event and the placement's name. The error text and the reward's details are
// dropped, so the expected lists say nothing about them.
class RecordingListener : public AdListener {
  public:
    void adViewDidReceiveAd(const std::string& n) override { events.push_back("received " + n); }
    void adViewDidFailToReceiveAdWithError(const std::string& n, const std::string&) override {
        events.push_back("failed " + n);
    }
    void adViewWillPresentScreen(const std::string& n) override {
        events.push_back("present " + n);
    }
    void adViewDidDismissScreen(const std::string& n) override {
        events.push_back("dismissed " + n);
    }
    void adViewWillDismissScreen(const std::string& n) override {
        events.push_back("dismissing " + n);
    }
    void adViewWillLeaveApplication(const std::string& n) override {
        events.push_back("leave " + n);
    }
    void reward(const std::string& n, const std::string&, double) override {
        events.push_back("reward " + n);
    }
    Events events;
};

// Stores the closing callback instead of running it, so an ad stays open until the test calls
// close(). Only the latest callback is kept, and calling close() before an ad was shown would
// throw, because the std::function is still empty.
class FakePresenter : public AdPresenter {
  public:
    void showBanner() override { shown.push_back("banner"); }
    void hideBanner() override { shown.push_back("no banner"); }
    // Any height other than 0 would do: the banner test tells "shown" from "hidden" by it.
    int bannerHeightInPixels() const override { return 150; }
    void showInterstitial(std::function<void()> closed) override {
        shown.push_back("interstitial");
        close = std::move(closed);
    }
    void showRewarded(int seconds, std::function<void()> closed) override {
        shown.push_back("video " + std::to_string(seconds));
        close = std::move(closed);
    }
    void updateCountdown(int left) override { shown.push_back(std::to_string(left)); }
    void finishCountdown() override { shown.push_back("closable"); }

    Events shown;
    std::function<void()> close;
};

class DesktopAdServiceTest : public ::testing::Test {
  protected:
    // The fill mode is fixed at construction, so each test builds its own service here. A second
    // call would destroy the first service and leave the reference returned for it dangling.
    DesktopAdService& make(DesktopAdService::Fill fill) {
        service_ = std::make_unique<DesktopAdService>(fill, presenter_);
        service_->init(&listener_);
        return *service_;
    }

    // The listener and presenter are declared before the service because members are destroyed in
    // reverse order: the service goes first, while both objects it was given still exist.
    RecordingListener listener_;
    FakePresenter presenter_;
    std::unique_ptr<DesktopAdService> service_;
};

TEST_F(DesktopAdServiceTest, PlacementsFillAfterTheDelay) {
    auto& ads = make(DesktopAdService::Fill::Fill);
    ads.cache("gameover");
    ads.advance(DesktopAdService::kLoadDelay * 0.5f);
    EXPECT_FALSE(ads.isAvailable("gameover"));
    EXPECT_TRUE(listener_.events.empty());
    // The two halves add up to exactly kLoadDelay, so this step lands on the end of the delay:
    // reaching it is enough, it need not be passed.
    ads.advance(DesktopAdService::kLoadDelay * 0.5f);
    EXPECT_TRUE(ads.isAvailable("gameover"));
    // The test never asked for the footer. The service loads it unprompted, and its event comes
    // before that of the placement cached later.
    EXPECT_TRUE(ads.isAvailable("footer"));
    EXPECT_EQ(listener_.events, (Events{"received footer", "received gameover"}));
}

TEST_F(DesktopAdServiceTest, NoFillFailsAndNeverShows) {
    auto& ads = make(DesktopAdService::Fill::NoFill);
    ads.cache("gameover");
    ads.advance(DesktopAdService::kLoadDelay);
    // Showing a placement that failed to load reaches neither the presenter nor the listener: no
    // "present" event follows the two failures.
    ads.show("gameover");
    EXPECT_FALSE(ads.isAvailable("gameover"));
    EXPECT_EQ(listener_.events, (Events{"failed footer", "failed gameover"}));
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(DesktopAdServiceTest, BannerShowsHidesAndHasAHeightOnlyWhileShown) {
    auto& ads = make(DesktopAdService::Fill::Instant);
    EXPECT_EQ(ads.bannerHeightInPixels(""), 0);
    ads.show("footer");
    // The second show must not reach the presenter while the banner is up; the list at the end
    // holds a single "banner".
    ads.show("footer");
    EXPECT_EQ(ads.bannerHeightInPixels(""), 150);
    ads.hide("footer");
    EXPECT_EQ(ads.bannerHeightInPixels(""), 0);
    EXPECT_EQ(presenter_.shown, (Events{"banner", "no banner"}));
}

TEST_F(DesktopAdServiceTest, InterstitialIsUsedUpAndReloadsWhenClosed) {
    auto& ads = make(DesktopAdService::Fill::Fill);
    ads.cache("gameover");
    ads.advance(DesktopAdService::kLoadDelay);
    // Drops the load events, so the lists below start with the show.
    listener_.events.clear();
    ads.show("gameover");
    // The ad is spent as soon as it is shown, not when it is closed, so it cannot be shown twice.
    EXPECT_FALSE(ads.isAvailable("gameover"));
    EXPECT_EQ(listener_.events, Events{"present gameover"});

    presenter_.close();
    EXPECT_EQ(listener_.events,
              (Events{"present gameover", "dismissing gameover", "dismissed gameover"}));
    // Closing started the next load by itself: no cache() call comes between, and one more delay
    // makes the placement available.
    ads.advance(DesktopAdService::kLoadDelay);
    EXPECT_TRUE(ads.isAvailable("gameover"));
}

TEST_F(DesktopAdServiceTest, RewardedVideoPaysOnceAfterItsCountdown) {
    auto& ads = make(DesktopAdService::Fill::Instant);
    ads.cache("char_unlock");
    listener_.events.clear();
    ads.show("char_unlock");
    // Stops 0.1 s before the end in a single step. The time left is rounded up, so the presenter
    // hears "1" and not "0", and the numbers between 5 and 1 are skipped because the countdown is
    // reported per step.
    ads.advance(DesktopAdService::kRewardSeconds - 0.1f);
    EXPECT_EQ(listener_.events, Events{"present char_unlock"});
    EXPECT_EQ(presenter_.shown, (Events{"video 5", "1"}));
    // Crosses the end by 0.1 s, which pays the reward while the video is still open. The further
    // second checks that neither the reward nor "closable" is repeated.
    ads.advance(0.2f);
    ads.advance(1.0f);
    EXPECT_EQ(listener_.events, (Events{"present char_unlock", "reward char_unlock"}));
    EXPECT_EQ(presenter_.shown, (Events{"video 5", "1", "closable"}));
    // Closing pays nothing more. The reload is told only after "dismissed", so a listener hears
    // the end of one ad before the arrival of the next.
    presenter_.close();
    // Instant fill: it is ready again at once.
    EXPECT_EQ(listener_.events,
              (Events{"present char_unlock", "reward char_unlock", "dismissing char_unlock",
                      "dismissed char_unlock", "received char_unlock"}));
    EXPECT_TRUE(ads.isAvailable("char_unlock"));
}

TEST_F(DesktopAdServiceTest, ShowingAnUnloadedPlacementStartsItsLoad) {
    auto& ads = make(DesktopAdService::Fill::Fill);
    // Nothing can be shown yet, so the request acts as cache() would: it starts the load, and the
    // placement is ready one delay later.
    ads.show("gameover");
    EXPECT_TRUE(presenter_.shown.empty());
    ads.advance(DesktopAdService::kLoadDelay);
    EXPECT_TRUE(ads.isAvailable("gameover"));
}

TEST(DesktopAdServiceFill, ParsesTheFlagValues) {
    // Each accepted word must change the value left by the step before, Fill to NoFill to Instant
    // and back to Fill, so a parse that returned true without writing would be caught.
    DesktopAdService::Fill fill = DesktopAdService::Fill::Fill;
    EXPECT_TRUE(DesktopAdService::parseFill("nofill", fill));
    EXPECT_EQ(fill, DesktopAdService::Fill::NoFill);
    EXPECT_TRUE(DesktopAdService::parseFill("instant", fill));
    EXPECT_EQ(fill, DesktopAdService::Fill::Instant);
    EXPECT_TRUE(DesktopAdService::parseFill("fill", fill));
    EXPECT_EQ(fill, DesktopAdService::Fill::Fill);
    EXPECT_FALSE(DesktopAdService::parseFill("sometimes", fill));
}

}  // namespace

// The quiet time is a promise the idle window sleeps on: nothing it shows or tells changes
// before it ends, and something does when it has, through loads and a rewarded video's countdown
// to the end. (The presenter is handed the countdown on every step; only a new number counts.)
TEST_F(DesktopAdServiceTest, NothingChangesWithinTheQuietTimeAndSomethingRightAfter) {
    auto& ads = make(DesktopAdService::Fill::Fill);
    ads.cache("char_unlock");
    // Staggers the two loads so that they end at different times and the quiet time has to name
    // the nearer end.
    ads.advance(0.25f);
    ads.cache("gameover");
    const auto changesSoFar = [this] {
        std::size_t changes = listener_.events.size();
        for (std::size_t i = 0; i < presenter_.shown.size(); ++i) {
            // Counts the first entry and each one that differs from its predecessor: "video 5",
            // "5", "5", "4" makes three changes.
            changes += i == 0 || presenter_.shown[i] != presenter_.shown[i - 1] ? 1 : 0;
        }
        return changes;
    };
    bool videoShown = false;
    int wakes = 0;
    // The bound ends the loop even if the service never runs out of coming changes; the last
    // expectation then fails instead of the test hanging.
    for (; wakes < 20; ++wakes) {
        const double quiet = ads.quietSeconds();
        // More than an hour of quiet means that nothing is pending. The first time this happens
        // the loads are done and the video is started; the second time the countdown is over too
        // and the loop ends.
        if (quiet > 3600.0) {
            if (videoShown || !ads.isAvailable("char_unlock")) {
                break;
            }
            ads.show("char_unlock");
            videoShown = true;
            continue;
        }
        const std::size_t seen = changesSoFar();
        // Steps to 0.01 s before the announced end, then 0.01 s past it, which leaves room for
        // float rounding: a quiet time of 1 s is tested at 0.99 and 1.01. A shorter quiet time
        // skips the first step, which would be negative.
        if (quiet > 0.01) {
            ads.advance(static_cast<float>(quiet) - 0.01f);
            EXPECT_EQ(changesSoFar(), seen) << "a change " << quiet << " s ahead came early";
        }
        ads.advance(0.02f);
        EXPECT_GT(changesSoFar(), seen)
            << "nothing changed when the quiet time of " << quiet << " s ended";
    }
    EXPECT_TRUE(videoShown);
    EXPECT_EQ(presenter_.shown.back(), "closable");
    EXPECT_LT(wakes, 20);
}
