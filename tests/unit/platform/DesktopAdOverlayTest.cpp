/*
 * Runs the controller, the desktop service and the overlay together inside a scene driven by a
 * test clock. Advancing the clock updates the overlay, which passes the time on to the service;
 * that drives loading and reward countdowns. The service then shows panels or a banner on the
 * overlay and reports back to the controller, which handles music and rewards. Taps go through the
 * scene, so the tests also see whether the game underneath receives them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchListener.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "platform/AdsController.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "platform/desktop/DesktopAdService.h"

namespace {

using engine::Point;

// The desktop advertisements as the program wires them: the overlay above the game, the
// service on the overlay's clock, the controller listening.
class DesktopAdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Runtime::shared().setAudio(&audio_);
        // Overlay and service need each other: the service is built with a reference to the
        // overlay, so the overlay comes first and its callback looks up service_ only when it
        // runs. The clock must not advance before the next line has set the service.
        overlay_ = DesktopAdOverlay::create([this](float dt) { service_->advance(dt); });
        service_ = std::make_shared<DesktopAdService>(DesktopAdService::Fill::Fill, *overlay_);
        ads_.setService(service_);
        ads_.initAd();

        auto* game = engine::Node::create();
        auto* listener = engine::TouchListener::create();
        // Stands in for the game by claiming and counting each touch that gets past the overlay
        // above it.
        listener->began = [this](const engine::Touch&) {
            ++gameTouches_;
            return true;
        };
        engine::Runtime::shared().eventDispatcher().addTouchListener(listener, game);
        harness_.scene()->addChild(game);
        harness_.scene()->addChild(overlay_.get(), DesktopAdOverlay::kZOrder);
    }
    // The shared runtime must let go of audio_ before the fixture destroys it.
    void TearDown() override { engine::Runtime::shared().setAudio(nullptr); }

    // Reads the rectangle at each call, because the button has no width until a panel offers it.
    Point closeButton() const {
        const auto rect = overlay_->closeButtonRect();
        return {rect.midX(), rect.midY()};
    }

    // Members are destroyed in reverse order, so the controller and service go before the overlay
    // they work on, and the harness goes last.
    engine::Harness harness_;
    engine::RecordingAudio audio_;
    engine::RefPtr<DesktopAdOverlay> overlay_;
    std::shared_ptr<DesktopAdService> service_;
    AdsController ads_;
    int gameTouches_ = 0;
};

TEST_F(DesktopAdOverlayTest, WaitingInterstitialCoversTheGameUntilClosed) {
    ads_.cacheAd("gameover");
    ads_.requestShowAdmobAd("gameover", true, nullptr);
    EXPECT_FALSE(overlay_->isShowingFullScreen());
    // The extra 0.1 takes the clock safely past the load delay; the waiting request then shows by
    // itself.
    harness_.advance(DesktopAdService::kLoadDelay + 0.1);
    ASSERT_TRUE(overlay_->isShowingFullScreen());

    // A tap beside the button must neither close the panel nor reach the game. The same spot
    // counts as a game touch once the panel is gone.
    harness_.tap({100, 100});
    EXPECT_EQ(gameTouches_, 0);
    EXPECT_TRUE(overlay_->isShowingFullScreen());

    harness_.tap(closeButton());
    EXPECT_FALSE(overlay_->isShowingFullScreen());
    harness_.tap({100, 100});
    EXPECT_EQ(gameTouches_, 1);

    std::vector<engine::RecordingAudio::Op> music;
    for (const auto& call : audio_.calls()) {
        music.push_back(call.op);
    }
    EXPECT_EQ(music,
              (std::vector<engine::RecordingAudio::Op>{engine::RecordingAudio::Op::PauseMusic,
                                                       engine::RecordingAudio::Op::ResumeMusic}));
}

// The placement is loaded beforehand, so the request opens it at once. The countdown is then
// tested from both sides: 0.5 seconds before its end nothing is paid, and 0.1 after it the reward
// arrives together with a usable close button. Closing pays nothing more.
TEST_F(DesktopAdOverlayTest, RewardedVideoPaysAfterItsCountdownAndOnlyThenCloses) {
    int rewards = 0;
    ads_.cacheAd("char_unlock");
    harness_.advance(DesktopAdService::kLoadDelay + 0.1);
    ads_.requestShowAdmobAd("char_unlock", true, [&] { ++rewards; });
    ASSERT_TRUE(overlay_->isShowingFullScreen());
    EXPECT_EQ(overlay_->closeButtonRect().size.width, 0.0f);

    harness_.advance(DesktopAdService::kRewardSeconds - 0.5);
    EXPECT_EQ(rewards, 0);
    harness_.advance(0.6);
    EXPECT_EQ(rewards, 1);
    harness_.tap(closeButton());
    EXPECT_FALSE(overlay_->isShowingFullScreen());
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopAdOverlayTest, BannerHeightFollowsTheStrip) {
    EXPECT_EQ(service_->bannerHeightInPixels(""), 0);
    harness_.advance(DesktopAdService::kLoadDelay + 0.1);
    ads_.showAd("footer");
    EXPECT_EQ(service_->bannerHeightInPixels(""),
              static_cast<int>(DesktopAdOverlay::kBannerHeight));
    ads_.hideAd("footer");
    EXPECT_EQ(service_->bannerHeightInPixels(""), 0);
}

// This panel is opened directly on the overlay, without service or controller, and can be closed
// at once with no countdown.
TEST_F(DesktopAdOverlayTest, MakerInterstitialCloses) {
    overlay_->showMakerInterstitial();
    ASSERT_TRUE(overlay_->isShowingFullScreen());
    harness_.tap(closeButton());
    EXPECT_FALSE(overlay_->isShowingFullScreen());
}

// A panel opened again is the one made before (ahead, soon after the overlay entered the stage),
// with no countdown or close button left over from its last opening; the panels share their
// rounded picture.
TEST_F(DesktopAdOverlayTest, PanelsShowAgainAsTheyWereMade) {
    harness_.advance(DesktopAdOverlay::kPrepareDelay + 6 * DesktopAdOverlay::kPrepareInterval);
    // Finds a panel's background by its size in units, which tells it apart from the overlay's
    // other sprites.
    auto panelPicture = [this] {
        for (const auto* sprite : engine::Harness::findAll<engine::Sprite>(overlay_.get())) {
            if (sprite->contentSize() == engine::Size(600, 820)) {
                return sprite;
            }
        }
        // Both returns of the lambda must have the same type, and a bare nullptr would not match
        // the sprite pointer.
        return static_cast<const engine::Sprite*>(nullptr);
    };
    std::vector<const engine::Sprite*> shown;
    std::vector<std::size_t> labels;
    for (int opening = 0; opening < 2; ++opening) {
        ads_.cacheAd("char_unlock");
        harness_.advance(DesktopAdService::kLoadDelay + 0.1);
        ads_.requestShowAdmobAd("char_unlock", true, nullptr);
        ASSERT_TRUE(overlay_->isShowingFullScreen());
        shown.push_back(panelPicture());
        harness_.advance(DesktopAdService::kRewardSeconds + 0.1);
        // Counted after the countdown, when the close button exists too. Anything left over from
        // the first opening would make the second count larger.
        labels.push_back(engine::Harness::findAll<engine::Label>(overlay_.get()).size());
        harness_.tap(closeButton());
        ASSERT_FALSE(overlay_->isShowingFullScreen());
    }
    // Checked first because the lines below read through this pointer.
    ASSERT_NE(shown[0], nullptr);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(labels[1], labels[0]) << "heading, body, countdown and the close button's";

    overlay_->showMakerInterstitial();
    const engine::Sprite* other = panelPicture();
    ASSERT_TRUE(other && other->spriteFrame() && shown[0]->spriteFrame());
    EXPECT_EQ(other->spriteFrame()->texture(), shown[0]->spriteFrame()->texture())
        << "the panels share one picture";
}

// The panel's picture has the pixels the window shows it with, and keeps its size in units.
TEST_F(DesktopAdOverlayTest, PanelPictureIsMadeAtTheWindowsScale) {
    struct Row {
        float scale;
        int width;
        int height;
    };
    // The expected pixels are the units times the scale: at 0.75, 600 x 820 becomes 450 x 615.
    for (const Row row : {Row{1.0f, 600, 820}, Row{0.75f, 450, 615}, Row{0.5f, 300, 410}}) {
        // Set before the panel opens, since its picture is made for the scale in force. The sprite
        // keeps 600 x 820 units at each scale, so the search by size still finds it.
        engine::TextureCache::shared().setPictureScale(row.scale);
        overlay_->showMakerInterstitial();
        const engine::Sprite* panel = nullptr;
        for (const auto* sprite : engine::Harness::findAll<engine::Sprite>(overlay_.get())) {
            if (sprite->contentSize() == engine::Size(600, 820)) {
                panel = sprite;
            }
        }
        ASSERT_NE(panel, nullptr) << row.scale;
        ASSERT_TRUE(panel->spriteFrame() && panel->spriteFrame()->texture()) << row.scale;
        EXPECT_EQ(panel->spriteFrame()->texture()->width(), row.width) << row.scale;
        EXPECT_EQ(panel->spriteFrame()->texture()->height(), row.height) << row.scale;
        harness_.tap(closeButton());
        ASSERT_FALSE(overlay_->isShowingFullScreen());
    }
    // The texture cache is shared, so the scale goes back to 1 for the tests that follow.
    engine::TextureCache::shared().setPictureScale(1.0f);
}

}  // namespace
