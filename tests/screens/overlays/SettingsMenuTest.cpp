/*
 * Checks where each settings button leads, what stays underneath and what is left once the opened
 * screen closes. SettingsMenuTest seeds a game of score 120 and opens the menu in SetUp; its tests
 * then tap buttons by picture name and look at the node tree, the ad recorder and the stored
 * values. Some screens open on top of the menu and others replace it, so a test that goes on after
 * the second kind must call openMenu again. MenuPicturesTest runs the same taps with pictures
 * decoded on a worker thread, and steps frames until the screen appears.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundController.h"
#include "app/VisibleRect.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "platform/ExternalLinks.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/SettingsLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "scenes/TutorialLayer.h"
#include "screens/overlays/OverlayFixture.h"

// A game in progress (the board one drop from full) with the settings menu opened from the
// game screen's own menu button.
class SettingsMenuTest : public OverlayTest {
  protected:
    // A fatal failure here, also one inside openMenu, makes gtest skip the test body, so the tests
    // may use screen and menu without checking them.
    void SetUp() override {
        OverlayTest::SetUp();
        // The seed must be in place before startGame, which picks it up: score 120 and a saved
        // board that begins with "120,41".
        seedLastMove(120, 41);
        screen = startGame();
        ASSERT_NE(screen, nullptr);
        openMenu();
    }

    void TearDown() override {
        // The sound switch lives in a singleton that outlasts the test; one that ends with the
        // sound off would otherwise pass that on to the next.
        if (SoundController::getInstance()->soundEnabled() == false) {
            SoundController::getInstance()->toggleSoundEnabled();
        }
        OverlayTest::TearDown();
    }

    // Also refreshes the menu pointer, so it must run again after any screen that has replaced the
    // menu.
    void openMenu() {
        tapButton("btn_menu.png");
        ASSERT_EQ(count<SettingsLayer>(), 1);
        menu = all<SettingsLayer>().front();
    }

    std::string savedBoard() const {
        return PersistentStoreHelper::getString("key_saved_board_data", "");
    }

    // Holds a reference, so the old game screen stays alive and can be asked for its parent even
    // after a retry has taken it out of the scene.
    engine::RefPtr<GamePlayLayer> screen;
    // Does not keep the menu alive: it may be used only while that menu is in the tree.
    SettingsLayer* menu = nullptr;
};

TEST_F(SettingsMenuTest, MenuLiesOnTheGameScreenAndSwallowsTouches) {
    EXPECT_EQ(menu->parent(), screen.get());
    EXPECT_EQ(menu->zOrder(), SettingsLayer::kOverlayZOrder);
    // The menu button lies under the menu now; a tap there opens no second menu.
    engine::Button* menuButton = buttonNamed(screen.get(), "btn_menu.png");
    ASSERT_NE(menuButton, nullptr);
    // Taps the place on the screen, not the button itself, so whatever lies on top there gets the
    // touch.
    harness.tap(worldCentre(menuButton));
    EXPECT_EQ(count<SettingsLayer>(), 1);
    tapButton("btn_settings_close.png");
    EXPECT_EQ(count<SettingsLayer>(), 0);
    // One sound for the close button and none for the tap that the menu swallowed.
    EXPECT_EQ(timesPlayed("cancel.mp3"), 1);
}

TEST_F(SettingsMenuTest, EveryButtonOpensItsScreenInItsPlace) {
    struct Case {
        const char* button;
        const char* opens;  // class of the screen it opens; empty for none
        bool overMenu;      // a child of the menu (else on the game screen, replacing the menu)
    };
    const Case cases[] = {
        {"btn_settings_how_to_play.png", "TutorialLayer", true},
        {"btn_settings_review.png", "ReviewPopupLayer", true},
        {"btn_settings_picture.png", "CatalogLayer", true},
        {"btn_settings_char.png", "ShapeUnlockLayer", true},
        {"btn_settings_credit.png", "CreditLayer", false},
        {"btn_settings_ranking.png", "RankingLayer", false},
        {"btn_settings_retry.png", "ConfirmRetryPopup", false},
        {"btn_settings_store_not_available.png", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Counted anew for each case, since the menu may be a new one by now.
        const std::size_t menuChildren = menu->childCount();
        const std::size_t screenChildren = screen->childCount();
        tapButton(c.button);
        // A button that opens nothing must leave the menu in place and add no child to the menu or
        // to the game screen.
        if (*c.opens == '\0') {
            EXPECT_EQ(menu->parent(), screen.get());
            EXPECT_EQ(menu->childCount(), menuChildren);
            EXPECT_EQ(screen->childCount(), screenChildren);
            continue;
        }
        // Hides the fixture's list of opened links, which has the same name, for the rest of this
        // round.
        engine::Node* opened = nullptr;
        // The table knows the screen only by its class name, so the whole tree is searched. The
        // visitor hands out const nodes; the cast is needed to remove the screen afterwards.
        engine::Harness::visitTree(harness.scene(), [&](const engine::Node* node) {
            if (engine::Harness::className(node) == c.opens) {
                opened = const_cast<engine::Node*>(node);
            }
        });
        ASSERT_NE(opened, nullptr);
        if (c.overMenu) {
            EXPECT_EQ(opened->parent(), menu);
            // Taken off directly, without its own close button. The menu stays below and serves
            // the next case.
            opened->removeFromParent();
        } else {
            EXPECT_EQ(opened->parent(), screen.get());
            EXPECT_EQ(opened->zOrder(), SettingsLayer::kOverlayZOrder);
            EXPECT_EQ(count<SettingsLayer>(), 0);
            // The small extra time carries the clock past the end of the slide, so the screen must
            // rest exactly at the origin.
            harness.advance(SettingsLayer::kSlideSeconds + 0.05);
            EXPECT_EQ(opened->position(), engine::Point(0, 0));
            opened->removeFromParent();
            harness.step();
            // The tap used up the menu, and the next case needs one to tap in.
            openMenu();
        }
    }
}

TEST_F(SettingsMenuTest, CreditsAndRankingSlideDownFromAboveTheScreen) {
    for (const char* button : {"btn_settings_credit.png", "btn_settings_ranking.png"}) {
        SCOPED_TRACE(button);
        tapButton(button);
        // The newly opened screen is the last child of the game screen.
        engine::Node* opened = screen->children().back();
        // One frame into the slide: still nearly a whole visible height up.
        EXPECT_GT(opened->position().y, 0.9f * VisibleRect::leftTop().y);
        // Half-way through, the screen must be strictly between its start and its resting place,
        // which rules out a jump at either end.
        harness.advance(SettingsLayer::kSlideSeconds / 2);
        EXPECT_GT(opened->position().y, 0.0f);
        EXPECT_LT(opened->position().y, VisibleRect::leftTop().y);
        // A whole slide on top of the half already run, so the movement is over however the frames
        // fall.
        harness.advance(SettingsLayer::kSlideSeconds);
        EXPECT_EQ(opened->position(), engine::Point(0, 0));
        opened->removeFromParent();
        harness.step();
        openMenu();
    }
}

TEST_F(SettingsMenuTest, SoundButtonPictureFollowsTheSwitch) {
    // The test reads the pictures as "on" first, so it needs the sound on at the start.
    ASSERT_TRUE(SoundController::getInstance()->soundEnabled());
    EXPECT_NE(buttonNamed("btn_settings_sound.png"), nullptr);
    tapButton("btn_settings_sound.png");
    EXPECT_FALSE(SoundController::getInstance()->soundEnabled());
    // One button changes its picture: the old name is no longer found, and the new name leads to
    // the menu's own sound button.
    EXPECT_EQ(buttonNamed("btn_settings_sound.png"), nullptr);
    EXPECT_EQ(menu->soundButton(), buttonNamed("btn_settings_sound_off.png"));

    // A fresh menu shows the switch as it is.
    tapButton("btn_settings_close.png");
    openMenu();
    EXPECT_NE(buttonNamed("btn_settings_sound_off.png"), nullptr);
    tapButton("btn_settings_sound_off.png");
    EXPECT_TRUE(SoundController::getInstance()->soundEnabled());
    EXPECT_NE(buttonNamed("btn_settings_sound.png"), nullptr);
}

TEST_F(SettingsMenuTest, RankingFromTheMenuOnlyClosesAndPlayGoesOn) {
    AppController::getInstance()->storeScore(800, 30);
    tapButton("btn_settings_ranking.png");
    harness.advance(0.6);
    tapButton("btn_v.png");
    EXPECT_EQ(count<RankingLayer>(), 0);
    ASSERT_EQ(count<GamePlayLayer>(), 1);
    EXPECT_EQ(all<GamePlayLayer>().front(), screen.get());
    EXPECT_EQ(screen->controller()->getScore(), 120);
    // Closing the ranking here must not queue the "gameover" ad, whereas a confirmed retry does
    // queue it.
    EXPECT_EQ(AdsController::getInstance()->waitingList().count("gameover"), 0u);
}

TEST_F(SettingsMenuTest, CancelledRetryLeavesTheGameAndHidesTheBannerMeanwhile) {
    // Kept to compare at the end: neither opening the popup nor cancelling may write the saved
    // game.
    const std::string before = savedBoard();
    tapButton("btn_settings_retry.png");
    ASSERT_EQ(count<ConfirmRetryPopup>(), 1);
    ConfirmRetryPopup* popup = all<ConfirmRetryPopup>().front();
    EXPECT_EQ(ads->hidden.back(), "footer");
    // The box starts below the screen, at a negative y, and slides up to 0.
    EXPECT_LT(popup->box()->position().y, 0.0f);
    harness.advance(ConfirmRetryPopup::kSlideSeconds + 0.05);
    EXPECT_EQ(popup->box()->position().y, 0.0f);

    // The count before the tap lets the test demand exactly one new call to show the banner, not
    // just that one came at some time.
    const std::size_t shownBefore = ads->shown.size();
    tapButton("confirm_retry_btn_cancel.png");
    // The popup holds for a while after the tap: at half the hold it must still be there, and at
    // one and a half times the hold it must be gone.
    harness.advance(ConfirmRetryPopup::kHoldSeconds / 2);
    EXPECT_EQ(count<ConfirmRetryPopup>(), 1);
    harness.advance(ConfirmRetryPopup::kHoldSeconds);
    EXPECT_EQ(count<ConfirmRetryPopup>(), 0);
    EXPECT_EQ(count<SettingsLayer>(), 0);
    ASSERT_EQ(ads->shown.size(), shownBefore + 1);
    EXPECT_EQ(ads->shown.back(), "footer");
    EXPECT_EQ(savedBoard(), before);
    EXPECT_EQ(all<GamePlayLayer>().front(), screen.get());
}

TEST_F(SettingsMenuTest, ConfirmedRetryErasesTheSavedGameAndLeavesOneNewScreen) {
    tapButton("btn_settings_retry.png");
    harness.advance(ConfirmRetryPopup::kSlideSeconds + 0.05);
    tapButton("confirm_retry_btn_ok.png");

    // Looked up straight after the tap: the old screen must already be out of the scene, so that
    // two games never show up together.
    const std::vector<GamePlayLayer*> screens = all<GamePlayLayer>();
    ASSERT_EQ(screens.size(), 1u);
    // Comparing addresses is sound because the fixture still holds the old screen, so its memory
    // cannot have been reused for the new one.
    EXPECT_NE(screens.front(), screen.get());
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(count<ConfirmRetryPopup>(), 0);
    EXPECT_EQ(AdsController::getInstance()->waitingList().count("gameover"), 1u);
    // No score entry for a game thrown away.
    EXPECT_TRUE(AppController::getInstance()->getRankedScores().empty());

    // Gives the new game time to start before its state is read.
    harness.advance(1.5);
    GamePlayLayer* fresh = screens.front();
    EXPECT_EQ(fresh->controller()->getScore(), 0);
    EXPECT_EQ(fresh->controller()->getStepCounter(), 0);
    EXPECT_EQ(fresh->blockAt(Point(1, 4)), nullptr);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the saved board still begins with the seeded numbers.
    EXPECT_EQ(savedBoard().rfind("120,41", 0), std::string::npos);
}

TEST_F(SettingsMenuTest, CreditButtonsOpenTheirLinksAndCloseReturnsToTheGame) {
    tapButton("btn_settings_credit.png");
    harness.advance(SettingsLayer::kSlideSeconds + 0.05);
    tapButton("btn_privacy.png");
    tapButton("twitter.png");
    // Whole lists are compared, so a missing link, an extra one or a wrong order fails.
    EXPECT_EQ(opened,
              (std::vector<std::string>{ExternalLinks::address(ExternalLinks::Link::PrivacyPolicy),
                                        ExternalLinks::address(ExternalLinks::Link::SocialPage)}));
    tapButton("btn_close.png");
    EXPECT_EQ(count<CreditLayer>(), 0);
    // The credits had replaced the menu, so closing them uncovers the game and not the menu.
    EXPECT_EQ(count<SettingsLayer>(), 0);
}

TEST_F(SettingsMenuTest, ReviewPromptStaysUntilClosedAndCoversTheMenu) {
    // Measured before the prompt opens; the tap later goes to this point, where the prompt then
    // covers the button.
    const engine::Point retry = worldCentre(buttonNamed("btn_settings_retry.png"));
    tapButton("btn_settings_review.png");
    ASSERT_EQ(count<ReviewPopupLayer>(), 1);
    tapButton("btn_review.png");
    // The second tap shows that the first left the prompt open and working: the store address is
    // recorded twice.
    tapButton("btn_review.png");
    const std::string store = ExternalLinks::address(ExternalLinks::Link::StorePage);
    EXPECT_EQ(opened, (std::vector<std::string>{store, store}));
    EXPECT_EQ(count<ReviewPopupLayer>(), 1);

    harness.tap(retry);
    EXPECT_EQ(count<ConfirmRetryPopup>(), 0);

    // The prompt's close button, not the menu's one under it.
    ReviewPopupLayer* prompt = all<ReviewPopupLayer>().front();
    harness.tap(worldCentre(buttonNamed(prompt, "btn_settings_close.png")));
    EXPECT_EQ(count<ReviewPopupLayer>(), 0);
    EXPECT_EQ(count<SettingsLayer>(), 1);
    // Going to the store twice does not by itself mark the player as having reviewed.
    EXPECT_FALSE(PersistentStoreHelper::getBool("key_user_did_review", false));
}

// As in the program, with pictures decoded ahead on the decoder's worker: the menu and the
// screens it opens wait for their pictures, the game going on, and show once every picture is a
// whole texture, decoded and uploaded in earlier frames. A second tap meanwhile opens no second.
class MenuPicturesTest : public OverlayTest {
  protected:
    void SetUp() override {
        OverlayTest::SetUp();
        screen = startGame();
        ASSERT_NE(screen, nullptr);
        // Switched on only after the game screen is up, so the worker concerns just the screens
        // that the test opens.
        harness.decodeAhead(true);
    }

    // Taps `button` twice and steps until `opened` says its screen is there; true when the
    // pictures of `atlases` were decoded in earlier frames, went up in bands over some of them,
    // and were all whole textures by the frame that showed the screen (the last band may go up
    // in that frame: the decode that finishes it lands between steps, whenever the worker ends).
    bool opensOnceUploaded(const std::string& button, const std::vector<std::string>& atlases,
                           const std::function<int()>& opened) {
        engine::TextureCache& textures = engine::TextureCache::shared();
        std::vector<std::string> pictures;
        for (const std::string& atlas : atlases) {
            pictures.push_back(engine::SpriteFrameCache::shared().pictureOf(atlas));
            // A picture loaded beforehand would make the wait pass without testing anything.
            // EXPECT is used because ASSERT cannot return from a function with a result.
            EXPECT_FALSE(textures.contains(pictures.back()));
        }
        // Still loading in the cache but no longer pending in the decoder means decoded and partly
        // uploaded. The cache goes by picture name and the decoder by full path, hence the
        // conversion.
        auto decodedAndGoingUp = [&textures](const std::string& picture) {
            return textures.isLoading(picture) && !engine::ImageDecoder::shared().isPending(
                                                      engine::Files::shared().fullPath(picture));
        };
        tapButton(button);
        EXPECT_EQ(opened(), 0) << button << ": not in the frame of the tap";
        tapButton(button);
        bool wentUpInBands = false;
        // The limit keeps a picture that never arrives from hanging the test; the count check
        // after the loop then fails.
        for (int frame = 0; frame < 4000 && opened() == 0; ++frame) {
            // Sampled before each step, between frames; a single sighting of one picture is
            // enough.
            wentUpInBands |= std::any_of(pictures.begin(), pictures.end(), decodedAndGoingUp);
            harness.step();
            // Harness time is not real time, so the short sleep lets the worker thread get on with
            // decoding. With 4000 rounds it has at least four seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(opened(), 1) << button;
        // No step has run since the screen appeared, so this is the state of the textures in the
        // very frame that showed it.
        const bool wholeWhenShown = std::all_of(
            pictures.begin(), pictures.end(),
            [&textures](const std::string& picture) { return textures.contains(picture); });
        return wentUpInBands && wholeWhenShown;
    }

    engine::RefPtr<GamePlayLayer> screen;
};

TEST_F(MenuPicturesTest, TappedScreensOpenOnceTheirPicturesAreUploaded) {
    EXPECT_TRUE(opensOnceUploaded("btn_menu.png", SettingsLayer::atlases(),
                                  [this] { return count<SettingsLayer>(); }));
    // Depends on the menu opened by the check above, since the catalog button sits on it.
    EXPECT_TRUE(opensOnceUploaded("btn_settings_picture.png", {"catalog-0001.plist"},
                                  [this] { return count<CatalogLayer>(); }));
}
