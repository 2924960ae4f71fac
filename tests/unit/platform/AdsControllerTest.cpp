/*
 * Checks how the controller passes advertisement requests to a service and reacts to what the
 * service reports back. A request for a loaded placement is shown at once; otherwise it may wait
 * in a list keyed by placement name until the service delivers it. Rewards and full-screen events
 * come back through the service's listener, and the fake service records each call so the tests
 * can compare them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/SoundController.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/runtime/Runtime.h"
#include "platform/AdsController.h"
#include "unit/platform/FakeAdService.h"

namespace {

using Names = std::vector<std::string>;

class AdsControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ads_.setService(service_);
        ads_.initAd();
    }

    std::shared_ptr<FakeAdService> service_ = std::make_shared<FakeAdService>();
    AdsController ads_;
};

// Nothing is queued even though waiting is allowed, because the placement is already loaded.
TEST_F(AdsControllerTest, LoadedPlacementShowsAtOnce) {
    service_->loaded.insert("gameover");
    ads_.requestShowAdmobAd("gameover", true, nullptr);
    EXPECT_EQ(service_->shown, Names{"gameover"});
    EXPECT_TRUE(ads_.waitingList().empty());
}

// The second request finds the name already waiting and adds no entry. Another placement's arrival
// changes nothing, and the first matching arrival removes the entry, so the second one shows
// nothing.
TEST_F(AdsControllerTest, WaitingPlacementShowsOnceWhenItArrives) {
    ads_.requestShowAdmobAd("gameover", true, nullptr);
    ads_.requestShowAdmobAd("gameover", true, nullptr);
    EXPECT_TRUE(service_->shown.empty());
    EXPECT_EQ(ads_.waitingList().size(), 1u);

    service_->deliver("char_unlock");
    EXPECT_TRUE(service_->shown.empty());

    service_->deliver("gameover");
    service_->deliver("gameover");
    EXPECT_EQ(service_->shown, Names{"gameover"});
    EXPECT_TRUE(ads_.waitingList().empty());
}

TEST_F(AdsControllerTest, RequestWithoutWaitIsDropped) {
    ads_.requestShowAdmobAd("footer", false, nullptr);
    service_->deliver("footer");
    EXPECT_TRUE(service_->shown.empty());
}

// Hiding does two things: it is passed on to the service, and it cancels the wait so that a late
// arrival cannot bring the placement back.
TEST_F(AdsControllerTest, HidingDropsThePendingRequest) {
    ads_.requestShowAdmobAd("footer", true, nullptr);
    ads_.hideAd("footer");
    service_->deliver("footer");
    EXPECT_EQ(service_->hidden, Names{"footer"});
    EXPECT_TRUE(service_->shown.empty());
}

// The controller holds one callback for all placements, and a reward does not use it up. The later
// footer request replaces it with none, so a third reward for char_unlock leaves the count at 2.
TEST_F(AdsControllerTest, RewardRunsTheLastRequestsCallbackEveryTime) {
    int unlocked = 0;
    ads_.requestShowAdmobAd("char_unlock", true, [&] { ++unlocked; });
    service_->listener().reward("char_unlock", "coin", 1.0);
    service_->listener().reward("char_unlock", "coin", 1.0);
    EXPECT_EQ(unlocked, 2);

    ads_.requestShowAdmobAd("footer", true, nullptr);
    service_->listener().reward("char_unlock", "coin", 1.0);
    EXPECT_EQ(unlocked, 2);
}

// The inner request replaces the stored callback while that callback is still running, so the
// running one has to stay alive until it returns. The second reward then finds no callback, which
// keeps the count at 1.
TEST_F(AdsControllerTest, RewardCallbackMayMakeANewRequest) {
    int rewards = 0;
    ads_.requestShowAdmobAd("char_unlock", true, [&] {
        ++rewards;
        ads_.requestShowAdmobAd("footer", true, nullptr);
    });
    service_->listener().reward("char_unlock", "coin", 1.0);
    service_->listener().reward("char_unlock", "coin", 1.0);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsControllerTest, ForwardsCacheShowAndAvailability) {
    ads_.cacheAd("gameover");
    ads_.cacheAd("char_unlock");
    EXPECT_EQ(service_->cached, (Names{"gameover", "char_unlock"}));
    EXPECT_FALSE(ads_.isAdAvailable("gameover"));
    service_->loaded.insert("gameover");
    EXPECT_TRUE(ads_.isAdAvailable("gameover"));
    ads_.requestShowAdmobAd("footer", true, nullptr);
    // A direct show goes straight to the service, even for a placement that is not loaded, and
    // leaves the waiting entry in place.
    ads_.showAd("footer");
    EXPECT_EQ(service_->shown, Names{"footer"});
    EXPECT_EQ(ads_.waitingList().count("footer"), 1u);
}

TEST_F(AdsControllerTest, FullScreenAdPausesTheMusicUntilDismissed) {
    engine::RecordingAudio audio;
    engine::Runtime::shared().setAudio(&audio);
    service_->listener().adViewWillPresentScreen("gameover");
    service_->listener().adViewDidDismissScreen("gameover");
    // The runtime is shared and points at a local object, so it is reset before the assertion
    // below, which could leave the test early.
    engine::Runtime::shared().setAudio(nullptr);
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].op, engine::RecordingAudio::Op::PauseMusic);
    EXPECT_EQ(audio.calls()[1].op, engine::RecordingAudio::Op::ResumeMusic);
}

TEST_F(AdsControllerTest, NoBannerHasNoHeight) {
    EXPECT_EQ(ads_.getBannerAdHeight(), 0);
}

}  // namespace
