/*
 * Follows a centre part from locked to unlocked to chosen, and checks the item pictures, the
 * stored record and the blocks of the game screen along the way. Items are numbered across both
 * pages, four parts to a colour: item / 4 + 1 is the colour and item % 4 the part. Tests about
 * videos call useDesktopAds first, which installs a desktop ad service with a counting presenter,
 * and then move its clock with runAds. The other tests rely on the fixture's recording ads.
 * Choices are also counted as events, for which countEvents must run before the taps.
 */
#include <functional>

#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "platform/desktop/AdPresenter.h"
#include "platform/desktop/DesktopAdService.h"
#include "scenes/Block.h"
#include "scenes/ModalOverlay.h"
#include "scenes/SettingsLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "screens/overlays/OverlayFixture.h"

namespace {

// Draws nothing and covers nothing, so the screens under a running video stay reachable; it
// only counts what the desktop ad service asks of it.
class CountingPresenter : public AdPresenter {
  public:
    void showBanner() override {}
    void hideBanner() override {}
    int bannerHeightInPixels() const override { return 0; }
    void showInterstitial(std::function<void()>) override {}
    // The callback is dropped, so a reward in these tests can come only from the service's own
    // clock.
    void showRewarded(int, std::function<void()>) override { ++videosShown; }
    void updateCountdown(int) override {}
    void finishCountdown() override {}

    int videosShown = 0;
};

// The closing quote is part of the search, so the whole picture name must match. A null button, as
// for an item on another page, counts as not showing the picture.
bool showsPicture(const engine::Node* button, const std::string& picture) {
    return button != nullptr &&
           button->description().find("button=\"" + picture + "\"") != std::string::npos;
}

}  // namespace

class ShapeUnlockTest : public OverlayTest {
  protected:
    // The listener captures this fixture while the dispatcher is shared, so it must be gone before
    // the fixture is. It is null in tests that never called countEvents.
    void TearDown() override {
        if (listener_ != nullptr) {
            engine::EventDispatcher::shared().removeCustomListener(listener_);
        }
        OverlayTest::TearDown();
    }

    // The screen goes straight onto the scene, with no game or menu beneath it. The scene owns it;
    // the returned pointer is good only until the screen closes.
    ShapeUnlockLayer* openScreen() {
        ShapeUnlockLayer* screen = ShapeUnlockLayer::create();
        EXPECT_NE(screen, nullptr);
        harness.scene()->addChild(screen);
        return screen;
    }

    // Meant to be called once per test, since listener_ remembers a single listener for TearDown
    // to remove.
    void countEvents() {
        listener_ = engine::EventDispatcher::shared().addCustomListener(
            "notification_select_center_part", [this](engine::CustomEvent&) { ++events; }, 1);
    }

    // Works only for items on the page now shown; for others itemButton gives null, and the
    // failure ends this helper but not the test.
    void tapItem(ShapeUnlockLayer* screen, int item) {
        engine::Button* button = screen->itemButton(item);
        ASSERT_NE(button, nullptr) << "item " << item;
        harness.tap(worldCentre(button));
    }

    // The desktop ad service in the given fill mode, the rewarded video asked for ahead as at
    // launch, and time enough for it to load.
    void useDesktopAds(DesktopAdService::Fill fill) {
        desktopAds = std::make_shared<DesktopAdService>(fill, presenter);
        useAdService(desktopAds);
        // Comes after the service is installed, so the request goes to that service, and before
        // the wait, so the load delay is covered by it.
        AdsController::getInstance()->cacheAd("char_unlock");
        runAds(DesktopAdService::kLoadDelay + 0.1);
    }

    // The program drives the ad service's clock from the frame loop; so does this.
    void runAds(double seconds) {
        // Rounds up to whole tenths: runAds(0.25) goes round with 0.25, 0.15 and 0.05 left and so
        // runs 0.3 seconds.
        for (double left = seconds; left > 0; left -= 0.1) {
            harness.advance(0.1);
            // Harness time alone does not move the ad service; without this call no video would
            // load or end.
            desktopAds->advance(0.1f);
        }
    }

    int events = 0;
    CountingPresenter presenter;
    std::shared_ptr<DesktopAdService> desktopAds;

  private:
    engine::CustomListener* listener_ = nullptr;
};

TEST_F(ShapeUnlockTest, ChoosingAnUnlockedPartMovesTheSelectionWithinItsColourOnly) {
    AppController* record = AppController::getInstance();
    // Unlocked before the screen is made, so item 7 (colour 2, part 3) is drawn unlocked from the
    // start.
    record->unlockCenterPart(2, 3);
    ShapeUnlockLayer* screen = openScreen();
    countEvents();
    // Items 0 and 4 are part 0 of colours 1 and 2, the parts chosen by default.
    EXPECT_TRUE(showsPicture(screen->itemButton(0), "item_selected.png"));
    EXPECT_TRUE(showsPicture(screen->itemButton(4), "item_selected.png"));
    EXPECT_TRUE(showsPicture(screen->itemButton(7), "item_unlocked.png"));
    EXPECT_TRUE(showsPicture(screen->itemButton(5), "item_locked.png"));

    tapItem(screen, 7);
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(2), 3);
    // The choice is in the store right after the tap, without any closing or saving step.
    EXPECT_EQ(PersistentStoreHelper::getInt("key_selected_part_for_color_2", 0), 3);
    EXPECT_TRUE(showsPicture(screen->itemButton(7), "item_selected.png"));
    EXPECT_TRUE(showsPicture(screen->itemButton(4), "item_unlocked.png"));
    // Colour 1 keeps its own choice: picking a part clears the mark only among the four items of
    // the same colour.
    EXPECT_TRUE(showsPicture(screen->itemButton(0), "item_selected.png"));
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(1), 0);
    EXPECT_EQ(events, 1);

    // The chosen one again: it stays chosen and the game screen hears of it again.
    tapItem(screen, 7);
    EXPECT_TRUE(showsPicture(screen->itemButton(7), "item_selected.png"));
    EXPECT_EQ(events, 2);
}

TEST_F(ShapeUnlockTest, ItemsShowTheirBlockOnTwoPagesWithTheBannerHidden) {
    ShapeUnlockLayer* screen = openScreen();
    // Compares the whole list: opening the screen hides the banner once and hides nothing else.
    EXPECT_EQ(ads->hidden, std::vector<std::string>{"footer"});
    for (int item = 0; item < 8; ++item) {
        std::vector<Block*> blocks = engine::Harness::findAll<Block>(screen->itemButton(item));
        ASSERT_EQ(blocks.size(), 1u);
        // Item 6, for example, must hold colour 6 / 4 + 1 = 2 with part 6 % 4 = 2.
        EXPECT_EQ(blocks[0]->getModel(), (BlockModel{item / 4 + 1, false, false, item % 4}));
    }
    EXPECT_FALSE(screen->prevButton()->isVisible());
    tapButton("next.png");
    // Hidden at once on the last page, before the change has finished.
    EXPECT_EQ(buttonNamed("next.png"), nullptr);
    harness.advance(0.3);
    EXPECT_EQ(screen->currentPage(), 2);
    EXPECT_FALSE(screen->nextButton()->isVisible());
    EXPECT_TRUE(screen->prevButton()->isVisible());
    // Buttons exist only for the current page: items 0 to 7 are gone now, and 8 to 15 can be
    // reached.
    EXPECT_EQ(screen->itemButton(3), nullptr);
    ASSERT_NE(screen->itemButton(15), nullptr);
    EXPECT_EQ(engine::Harness::findAll<Block>(screen->itemButton(15)).front()->getModel().colorCode,
              4);
    // Taken before closing, so exactly one call to show the banner can be demanded of the close
    // button.
    const std::size_t shown = ads->shown.size();
    tapButton("btn_v.png");
    EXPECT_EQ(count<ShapeUnlockLayer>(), 0);
    ASSERT_EQ(ads->shown.size(), shown + 1);
    EXPECT_EQ(ads->shown.back(), "footer");
}

TEST_F(ShapeUnlockTest, ChoiceRedrawsTheBlocksOfTheGameScreen) {
    seedLastMove(10, 5);
    // Without this unlock, the tap on item 2 (colour 1, part 2) would bring up the video offer and
    // choose nothing.
    AppController::getInstance()->unlockCenterPart(1, 2);
    GamePlayLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    tapButton("btn_menu.png");
    tapButton("btn_settings_char.png");
    ASSERT_EQ(count<ShapeUnlockLayer>(), 1);
    tapItem(all<ShapeUnlockLayer>().front(), 2);

    // Colour 1 sits at (0, 2) and (2, 0); colour 2 at (0, 1) keeps its part.
    EXPECT_EQ(game->blockAt(Point(0, 2))->getModel().centerPart, 2);
    EXPECT_EQ(game->blockAt(Point(2, 0))->getModel().centerPart, 2);
    EXPECT_EQ(game->blockAt(Point(0, 1))->getModel().centerPart, 0);
    // The shapes waiting in the tray must follow the choice too, not just the blocks on the board.
    EXPECT_EQ(game->trayShape(0)->getModel().blocks.front().centerPart, 2);
    EXPECT_EQ(game->trayShape(1)->getModel().blocks.front().centerPart, 0);
}

// The parts screen draws from an atlas of the game screen: closing it must not take the game
// screen's pictures away, or the next block drawn would read them again in its frame.
TEST_F(ShapeUnlockTest, ClosingLeavesTheGameScreensPicturesLoaded) {
    GamePlayLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    const std::string atlas = "gear_extension-0001.plist";
    const std::string picture = engine::SpriteFrameCache::shared().pictureOf(atlas);
    // The atlas must be loaded by the game screen itself, before the parts screen opens; otherwise
    // the final check would say nothing about what closing keeps.
    ASSERT_TRUE(engine::TextureCache::shared().contains(picture));
    tapButton("btn_menu.png");
    tapButton("btn_settings_char.png");
    ASSERT_EQ(count<ShapeUnlockLayer>(), 1);
    tapButton("btn_v.png");
    // Lets the frame end, so the closed screen is really destroyed and has given up whatever it
    // held before the atlas is checked.
    harness.step();
    ASSERT_EQ(count<ShapeUnlockLayer>(), 0);
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFramesFromFile(atlas));
    EXPECT_TRUE(engine::TextureCache::shared().contains(picture));
}

TEST_F(ShapeUnlockTest, LockedItemOffersTheVideoAndClosingTheOfferChangesNothing) {
    ShapeUnlockLayer* screen = openScreen();
    countEvents();
    tapItem(screen, 1);
    ASSERT_NE(harness.findByTag(ModalOverlay::kTag), nullptr);
    EXPECT_NE(buttonNamed("btn_watch_ad.png"), nullptr);
    // The offer swallows touches: the items under it cannot be pressed.
    tapItem(screen, 0);
    // Item 0 is unlocked, and a tap that reached it would raise an event even though it is already
    // chosen; zero events shows that the offer took the touch.
    EXPECT_EQ(events, 0);
    tapButton("btn_settings_close.png");
    EXPECT_EQ(harness.findByTag(ModalOverlay::kTag), nullptr);
    EXPECT_FALSE(AppController::getInstance()->doesCenterPartUnlocked(1, 1));
    EXPECT_TRUE(showsPicture(screen->itemButton(1), "item_locked.png"));
    EXPECT_EQ(events, 0);
}

TEST_F(ShapeUnlockTest, WatchedVideoUnlocksThePartWithoutChoosingIt) {
    useDesktopAds(DesktopAdService::Fill::Fill);
    ShapeUnlockLayer* screen = openScreen();
    tapItem(screen, 1);
    tapButton("btn_watch_ad.png");
    // The offer closes as soon as the video is asked for, and does not wait for it to end.
    EXPECT_EQ(harness.findByTag(ModalOverlay::kTag), nullptr);
    EXPECT_EQ(presenter.videosShown, 1);
    // Starting the video earns nothing yet; the part opens only after the reward time has run.
    EXPECT_FALSE(AppController::getInstance()->doesCenterPartUnlocked(1, 1));

    runAds(DesktopAdService::kRewardSeconds + 0.2);
    EXPECT_TRUE(AppController::getInstance()->doesCenterPartUnlocked(1, 1));
    EXPECT_TRUE(showsPicture(screen->itemButton(1), "item_unlocked.png"));
    // The unlock leaves the choice alone: part 0 stays selected until the player taps the new
    // part.
    EXPECT_TRUE(showsPicture(screen->itemButton(0), "item_selected.png"));
    EXPECT_EQ(AppController::getInstance()->getSelectedCenterPartWithColorCode(1), 0);

    // The same item now chooses its part instead of offering a video.
    tapItem(screen, 1);
    EXPECT_TRUE(showsPicture(screen->itemButton(1), "item_selected.png"));
    EXPECT_EQ(AppController::getInstance()->getSelectedCenterPartWithColorCode(1), 1);
}

TEST_F(ShapeUnlockTest, WithoutAVideoTheNotAvailableNoticeShowsAndNothingUnlocks) {
    // The load delay passes here as well, so the missing video is the service's answer and not a
    // request still under way.
    useDesktopAds(DesktopAdService::Fill::NoFill);
    ShapeUnlockLayer* screen = openScreen();
    tapItem(screen, 1);
    tapButton("btn_watch_ad.png");
    EXPECT_EQ(presenter.videosShown, 0);
    EXPECT_EQ(harness.findByTag(ModalOverlay::kTag), nullptr);
    // Counted with the notice up, so closing it must bring the number down by exactly one.
    const std::size_t layers = screen->childCount();
    EXPECT_NE(harness.printTree().find("ads_not_available.png"), std::string::npos);
    tapButton("btn_settings_close.png");
    EXPECT_EQ(screen->childCount(), layers - 1);
    EXPECT_EQ(harness.printTree().find("ads_not_available.png"), std::string::npos);
    // Waits as long as a real video would take, to show that no late reward unlocks the part.
    runAds(DesktopAdService::kRewardSeconds + 0.2);
    EXPECT_FALSE(AppController::getInstance()->doesCenterPartUnlocked(1, 1));
    EXPECT_TRUE(showsPicture(screen->itemButton(1), "item_locked.png"));
}

TEST_F(ShapeUnlockTest, RewardAfterTheScreenHasGoneStoresTheUnlockAndTouchesNothingOfIt) {
    useDesktopAds(DesktopAdService::Fill::Fill);
    ShapeUnlockLayer* screen = openScreen();
    // Colour 4, part 1, on the second page.
    EXPECT_EQ(screen->itemButton(13), nullptr);
    // Item 13 is 13 / 4 + 1 = 4, part 13 % 4 = 1, and has no button until the second page is on
    // show.
    tapButton("next.png");
    harness.advance(0.3);
    tapItem(screen, 13);
    tapButton("btn_watch_ad.png");
    // The video must be running before the screen closes, or the reward below would not arrive
    // after the screen has gone.
    ASSERT_EQ(presenter.videosShown, 1);

    // The screen closes while the video runs, and is destroyed at the end of the frame.
    tapButton("btn_v.png");
    harness.advance(0.1);
    EXPECT_EQ(count<ShapeUnlockLayer>(), 0);

    // The reward arrives with its screen destroyed: the unlock must reach the record without going
    // through the screen or its buttons.
    runAds(DesktopAdService::kRewardSeconds + 0.2);
    EXPECT_TRUE(AppController::getInstance()->doesCenterPartUnlocked(4, 1));
    EXPECT_EQ(PersistentStoreHelper::getBool("key_color_4_part_1_unlocked", false), true);

    // A screen opened later shows it unlocked, and not chosen.
    ShapeUnlockLayer* again = openScreen();
    // A new screen starts on its first page again, so the page has to be turned before item 13 can
    // be looked at.
    tapButton("next.png");
    harness.advance(0.3);
    EXPECT_TRUE(showsPicture(again->itemButton(13), "item_unlocked.png"));
    // Item 12 is part 0 of the same colour and is still the chosen one.
    EXPECT_TRUE(showsPicture(again->itemButton(12), "item_selected.png"));
}
