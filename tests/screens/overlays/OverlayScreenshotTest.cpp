/*
 * Plays through the game's overlay screens by tapping their own buttons and saves a PNG at each
 * stop. The fixture opens an offscreen window, makes its renderer current and hands it to the
 * harness, so every capture depends on SetUp having finished. Each test seeds records and the last
 * move before startGame, then alternates taps, harness time and shoot. The order within a test
 * matters, because each tap needs the screen that the previous one left open.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/ScrollView.h"
#include "scenes/CatalogLayer.h"
#include "scenes/ConfirmRetryPopup.h"
#include "scenes/CreditLayer.h"
#include "scenes/GameOverLayer.h"
#include "scenes/RankingLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/ReviewPopupLayer.h"
#include "scenes/SettingsLayer.h"
#include "scenes/ShapeUnlockLayer.h"
#include "scenes/TutorialLayer.h"
#include "screens/overlays/OverlayFixture.h"

// Draws every screen over the game with the real atlases on an offscreen renderer, at the moment
// a player looks at it, into "overlay-screenshots/" of the build tree. Each picture must be
// written and hold more than a blank page.
class OverlayScreenshotTest : public OverlayTest {
  protected:
    // Without a window the test is skipped here, with window_ null and folder_ empty; gtest still
    // calls TearDown in that case.
    void SetUp() override {
        OverlayTest::SetUp();
        window_ =
            engine::SdlWindow::open("overlays", 750, 1334, engine::SdlWindow::Mode::Offscreen);
        if (!window_) {
            GTEST_SKIP() << "no offscreen renderer";
        }
        engine::Renderer::setCurrent(&window_->renderer());
        // The harness gets a plain pointer into window_, so the window must live as long as the
        // harness draws.
        harness.useRenderer(&window_->renderer());
        const char* binary = std::getenv("QUORVEL_BINARY_DIR");
        // With the variable unset, the folder is made under the working directory of the test run.
        folder_ = std::filesystem::path(binary ? binary : ".") / "overlay-screenshots";
        std::filesystem::create_directories(folder_);
    }

    // The base tears its screens down while the renderer is still current; the window itself goes
    // later, with the fixture's members.
    void TearDown() override {
        OverlayTest::TearDown();
        engine::Renderer::setCurrent(nullptr);
    }

    // The ASSERTs leave only this helper: after a failed capture the test body runs on to its next
    // picture. Names must differ within the folder, or a later picture replaces an earlier one.
    void shoot(const std::string& name) {
        const std::filesystem::path file = folder_ / (name + ".png");
        ASSERT_TRUE(harness.captureFrame(file.string())) << name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // The file size stands in for content: a blank page compresses to a small PNG, so 10000
        // bytes or fewer counts as a failure.
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << name;
    }

    std::unique_ptr<engine::SdlWindow> window_;
    std::filesystem::path folder_;
};

TEST_F(OverlayScreenshotTest, EndOfGameScreens) {
    AppController* record = AppController::getInstance();
    record->storeScore(64210, 388);
    record->storeScore(18800, 142);
    record->storeScore(9450, 97);
    // Starts three points below the best stored score, 64210, with a board that the single drop
    // below brings to its end.
    seedLastMove(64207, 388);
    GamePlayLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    dropSlotAt(game, 0, Point(0, 0));
    // The layer must be visible as well as present, so one that is added hidden does not end the
    // wait early.
    ASSERT_TRUE(advanceUntil(
        [&] {
            auto layers = all<GameOverLayer>();
            return !layers.empty() && layers.front()->isVisible();
        },
        5.0));
    harness.advance(0.5);
    shoot("game-over");
    ASSERT_TRUE(advanceUntil([&] { return count<ResultLayer>() == 1; }, 2.5));
    // The result of the real game is taken away and replaced by one with fixed robots and scores,
    // so the picture does not hang on what the game produced.
    all<ResultLayer>().front()->removeFromParent();

    ResultLayer* result = ResultLayer::createWithRobots(
        {{1, 1}, {1, 3}, {2, 2}, {3, 1}, {1, 5}, {2, 4}, {3, 5}}, 64210, 812);
    game->addChild(result, 999);
    harness.advance(4.0);
    shoot("result");
    tapButton("btn_score_rank.png");
    harness.step();
    shoot("result-rank-rules");
    tapButton("btn_close.png");

    // Seven robots push the OK button below the fold: the player scrolls down to it.
    harness.wheel(worldCentre(result->scrollView()), 20);
    harness.step();
    shoot("result-scrolled");
    tapButton("btn_ok.png");
    ASSERT_EQ(count<RankingLayer>(), 1);
    harness.advance(0.7);
    shoot("ranking");
}

TEST_F(OverlayScreenshotTest, MenuAndTheScreensItOpens) {
    AppController* record = AppController::getInstance();
    // Only the first element names std::pair; it settles the element type of the list, and the
    // other braces convert to it.
    for (auto [type, id] : {std::pair{1, 1}, {1, 2}, {1, 4}, {4, 1}}) {
        record->unlockRobot(type, id);
    }
    record->unlockCenterPart(1, 2);
    record->unlockCenterPart(2, 1);
    record->selectColorAndCenterPart(2, 1);
    seedLastMove(1250, 96);
    GamePlayLayer* game = startGame();
    ASSERT_NE(game, nullptr);

    tapButton("btn_menu.png");
    harness.advance(0.3);
    shoot("settings");

    tapButton("btn_settings_review.png");
    harness.step();
    shoot("review-prompt");
    // The menu below has a close button with the same picture, so the button is looked up inside
    // the prompt.
    ReviewPopupLayer* prompt = all<ReviewPopupLayer>().front();
    harness.tap(worldCentre(buttonNamed(prompt, "btn_settings_close.png")));

    tapButton("btn_settings_picture.png");
    harness.advance(0.3);
    shoot("catalog-small-robots");
    CatalogLayer* catalog = all<CatalogLayer>().front();
    // Page 1 is already on show, so a catalog of four pages gets three taps.
    for (int page = 2; page <= catalog->pageCount(); ++page) {
        tapButton("next.png");
        harness.advance(0.3);
    }
    shoot("catalog-last-page");
    tapButton("btn_v.png");

    tapButton("btn_settings_char.png");
    harness.advance(0.3);
    shoot("centre-parts");
    ShapeUnlockLayer* unlock = all<ShapeUnlockLayer>().front();
    // Item 3 is part 3 of colour 1, which was not unlocked above, so the tap brings up the video
    // offer.
    harness.tap(worldCentre(unlock->itemButton(3)));
    shoot("centre-parts-watch-video");
    tapButton("btn_watch_ad.png");
    shoot("centre-parts-no-video");
    tapButton("btn_settings_close.png");
    tapButton("btn_v.png");

    tapButton("btn_settings_credit.png");
    harness.advance(0.7);
    shoot("credits");
    tapButton("btn_close.png");

    // The credits took the menu's place, so the menu has to be opened again to reach its retry
    // button.
    tapButton("btn_menu.png");
    tapButton("btn_settings_retry.png");
    harness.advance(0.4);
    shoot("retry-confirmation");
}

TEST_F(OverlayScreenshotTest, EmptyRankingAndHowToPlayPages) {
    GamePlayLayer* game = startGame();
    ASSERT_NE(game, nullptr);
    RankingLayer* ranking = RankingLayer::create();
    ASSERT_NE(ranking, nullptr);
    game->addChild(ranking, 999);
    harness.advance(0.7);
    shoot("ranking-empty");
    ranking->removeFromParent();

    TutorialLayer* pages = TutorialLayer::create();
    ASSERT_NE(pages, nullptr);
    game->addChild(pages, 999);
    harness.advance(0.5);
    shoot("how-to-1");
    // The first page was shot above; each round turns the page before it shoots, which gives
    // how-to-2 up to the last.
    for (int page = 2; page <= TutorialLayer::kPageCount; ++page) {
        tapButton("next.png");
        harness.advance(0.5);
        shoot("how-to-" + std::to_string(page));
    }
}
