/*
 * Checks how the game screen ends a game and how it refreshes what it shows. Boards, trays and
 * stored flags are put in place before start(), which builds the screen from them; then touches,
 * events and measured steps of time drive it. Three tests end the game with the same last move and
 * look at stored values, end screens and the picture cache at set moments. The others follow a
 * centre part choice, the row of robots, the first launch and the tutorial text. Stored values and
 * shared controllers outlive a screen, so they carry over to a second start().
 */
#include "app/VisibleRect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "platform/AdsController.h"
#include "scenes/GameOverLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/SettingsLayer.h"
#include "scenes/TutorialLayer.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// A full checkerboard of colours 1 and 2 without any chain, (5, 5) left empty: a colour-1
// single fills it, and then nothing fits any more.
std::vector<std::string> checkerboardWithOneHole() {
    std::vector<std::string> rows(6, std::string(6, '.'));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            // Cells that share an edge differ by one in r + c, so they never have the same colour:
            // (0, 0) is 1, (0, 1) and (1, 0) are 2.
            rows[r][c] = (r + c) % 2 == 0 ? '1' : '2';
        }
    }
    // 5 + 5 is even, so this cell would have been colour 1. A colour-1 single completes the
    // pattern: its neighbours (4, 5) and (5, 4) are colour 2, and no chain forms.
    rows[5][5] = '.';
    return rows;
}

}  // namespace

TEST_F(GameScreenTest, LastMoveEndsTheGameStoresTheScoreAndClearsTheScreen) {
    seedBoard(60, 20, 0, checkerboardWithOneHole());
    // Of these three the single in slot 1 alone fits the hole. Once it is filled no cell is free,
    // so whatever refills slot 1 cannot fit either.
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 3, "343"));
    start();
    dropSlotAt(1, Point(5, 5));
    // Lets the placed block settle and runs about 0.1 s further, by which time the end of the game
    // has been found.
    harness.advance(0.1 + GamePlayLayer::kSettleSeconds);
    ASSERT_TRUE(screen->isGameOver());
    // The move is closed, so it is the ended game, not the lock of a running move, that refuses
    // the taps below.
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(stored("key_saved_board_data"), "");
    EXPECT_EQ(stored("key_placing_shape_at_0"), "");
    ASSERT_FALSE(AppController::getInstance()->getRankedScores().empty());
    EXPECT_EQ(AppController::getInstance()->getRankedScores().front().score, 63);
    EXPECT_EQ(AppController::getInstance()->getGameOverCounter(), 1);

    // The board stays as it was and takes no more touches.
    const std::vector<int> before = colours(screen->trayShape(2)->getModel());
    tapCell(Point(0, 0));
    // A tap on a tray shape would normally cycle its colours, so unchanged colours show that the
    // tap was not taken.
    harness.tap(screen->trayShape(2)->position());
    EXPECT_EQ(colours(screen->trayShape(2)->getModel()), before);
    EXPECT_NE(screen->blockAt(Point(5, 5)), nullptr);
    EXPECT_EQ(timesPlayed("torch_block_run_out.mp3"), 0);

    // The message waits hidden while the tray shakes in place for 0.4 s and everything slides
    // off for 0.5 s.
    ASSERT_EQ(onScreen<GameOverLayer>().size(), 1u);
    EXPECT_FALSE(onScreen<GameOverLayer>().front()->isVisible());
    Shape* left = screen->trayShape(0);
    const Point home = screen->slotCentre(0);
    harness.advance(0.2);
    EXPECT_LE(std::abs(left->position().x - home.x), 8.0f);
    EXPECT_LE(std::abs(left->position().y - home.y), 8.0f);
    // About 1.05 s have now passed since the end (0.1 + 0.2 + 0.75). Shake and slide took 0.9 s,
    // so the message is up, and the result is not due before about 2.9 s.
    harness.advance(0.75);
    for (int slot = 0; slot < 3; ++slot) {
        Shape* shape = screen->trayShape(slot);
        // The position is the centre of the shape, so adding half its scaled height gives the top
        // edge; below 0, the whole shape is off the screen.
        EXPECT_LT(shape->position().y + shape->contentSize().height * shape->scale() / 2, 0.0f);
    }
    EXPECT_LT(screen->torchBlockIcon()->position().x, 0.0f);
    EXPECT_EQ(timesPlayed("game_over.mp3"), 1);
    ASSERT_EQ(onScreen<GameOverLayer>().size(), 1u);
    EXPECT_TRUE(onScreen<GameOverLayer>().front()->isVisible());
    EXPECT_TRUE(onScreen<ResultLayer>().empty());

    // Two seconds later the result screen takes the message's place.
    harness.advance(2.05);
    EXPECT_TRUE(onScreen<GameOverLayer>().empty());
    ASSERT_EQ(onScreen<ResultLayer>().size(), 1u);
    EXPECT_EQ(onScreen<ResultLayer>().front()->score(), 63);
    EXPECT_EQ(onScreen<ResultLayer>().front()->days(), 21);
}

// No robot is built in an ended game: the sparks' picture goes as the end screens come, while
// the board's pictures stay under them.
TEST_F(GameScreenTest, EndedGameLetsTheConstructionSparksGo) {
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    seedBoard(60, 20, 0, checkerboardWithOneHole());
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 3, "343"));
    start();
    // The picture has to be loaded while the game runs, or its absence after the end would prove
    // nothing.
    ASSERT_TRUE(frames.hasFramesFromFile("animation_construct-0001.plist"));
    dropSlotAt(1, Point(5, 5));
    harness.advance(0.1 + GamePlayLayer::kSettleSeconds);
    ASSERT_TRUE(screen->isGameOver());
    EXPECT_FALSE(frames.hasFramesFromFile("animation_construct-0001.plist"));
    EXPECT_TRUE(frames.hasFramesFromFile("block-0001.plist"));
    harness.advance(3.0);
    ASSERT_EQ(onScreen<ResultLayer>().size(), 1u);
    EXPECT_FALSE(frames.hasFramesFromFile("animation_construct-0001.plist"));
}

// The message waits hidden for 0.9 s, but the game has ended: nothing under it may be touched
// in that time, the menu button least of all (a settings menu over an ended game).
TEST_F(GameScreenTest, EndedGameTakesNoTouchWhileTheMessageWaitsHiddenNorUnderTheResult) {
    seedBoard(60, 20, 0, checkerboardWithOneHole());
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 3, "343"));
    start();
    // Taken while the button is still in its place. The end of the game slides things off the
    // screen, and the taps below must go to where the button was.
    const engine::Rect menu = screen->menuButton()->boundingBox();
    dropSlotAt(1, Point(5, 5));
    harness.advance(0.1 + GamePlayLayer::kSettleSeconds);
    ASSERT_TRUE(screen->isGameOver());
    ASSERT_FALSE(onScreen<GameOverLayer>().front()->isVisible());

    harness.tap(Point(menu.midX(), menu.midY()));
    harness.advance(0.2);
    EXPECT_TRUE(onScreen<SettingsLayer>().empty());

    harness.advance(2.9);
    ASSERT_EQ(onScreen<ResultLayer>().size(), 1u);
    harness.tap(screen->cellCentre(Point(0, 0)));
    harness.tap(Point(menu.midX(), menu.midY()));
    harness.advance(0.2);
    EXPECT_TRUE(onScreen<SettingsLayer>().empty());
}

TEST_F(GameScreenTest, CentrePartChoiceRedrawsBoardTrayAndTorchIcon) {
    seedBoard(0, 0, 2, {"111...", "2....."});
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 1, "3"));
    start();
    AppController::getInstance()->selectColorAndCenterPart(1, 2);
    // The event carries nothing but its name, so the screen has to look up the choice itself; the
    // choice must be made before the event is sent.
    engine::EventDispatcher::shared().dispatchCustomEvent("notification_select_center_part");

    for (Point cell : {Point(0, 0), Point(0, 1), Point(0, 2)}) {
        EXPECT_EQ(screen->blockAt(cell)->getModel().centerPart, 2);
    }
    // The new part was chosen for colour 1 alone, so colour-2 blocks keep part 0, also within the
    // two-coloured bar of slot 0.
    EXPECT_EQ(screen->blockAt(Point(1, 0))->getModel().centerPart, 0);
    EXPECT_EQ(screen->trayShape(0)->getModel().blocks[0].centerPart, 2);
    EXPECT_EQ(screen->trayShape(0)->getModel().blocks[1].centerPart, 0);
    EXPECT_EQ(screen->trayShape(1)->getModel().blocks[0].centerPart, 2);
    EXPECT_EQ(screen->torchBlockIcon()->getModel().blocks[0].centerPart, 2);

    // The chain shows its counter and turns its gears again after the redraw.
    harness.advance(0.1);
    int counters = 0;
    for (Point cell : {Point(0, 0), Point(0, 1), Point(0, 2)}) {
        Block* block = screen->blockAt(cell);
        counters += block->chainCounterLabel()->isVisible();
        EXPECT_EQ(block->runningActionCountByTag(Block::kGearRotateActionTag), 1);
    }
    EXPECT_EQ(counters, 1);
}

TEST_F(GameScreenTest, OneRobotOfTheRowDancesEveryTenSeconds) {
    seedBoard(0, 0, 2, {"1....."}, {"1_2", "3_1"});
    seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
    start();
    auto dancing = [&] {
        int count = 0;
        for (const auto& robot : screen->robotRow()) {
            count += robot->runningActionCount() > 0;
        }
        return count;
    };
    // start() lets some time run before it returns, so the ten seconds are up between 8 and 9 s
    // from here. By 11.5 s the dance is over.
    harness.advance(8.0);
    EXPECT_EQ(dancing(), 0);
    harness.advance(1.0);
    EXPECT_EQ(dancing(), 1);
    harness.advance(2.5);
    EXPECT_EQ(dancing(), 0);
    for (const auto& robot : screen->robotRow()) {
        EXPECT_EQ(robot->rotation(), 0.0f);
    }
}

TEST_F(GameScreenTest, FirstLaunchOpensTheHowToPlayPagesAndLaterLaunchesTheFooterAd) {
    AdsController* ads = AdsController::getInstance();
    // The waiting list belongs to a shared controller, so an entry left from before would hide
    // whether this start() adds one.
    ads->removeAdFromWaitingList("footer");
    PersistentStoreHelper::storeBool("key_first_launch", true);
    start();
    const auto pages = onScreen<TutorialLayer>();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->zOrder(), GamePlayLayer::kOverlayZOrder);
    // The default is true, so a missing key would fail here: false must really have been stored.
    EXPECT_FALSE(PersistentStoreHelper::getBool("key_first_launch", true));
    EXPECT_EQ(ads->waitingList().count("footer"), 0u);

    screen->removeFromParent();
    start();
    EXPECT_TRUE(onScreen<TutorialLayer>().empty());
    EXPECT_EQ(ads->waitingList().count("footer"), 1u);
    ads->removeAdFromWaitingList("footer");
}

TEST_F(GameScreenTest, TutorialTextFollowsTheProgressAndGoesWhenItIsOver) {
    PersistentStoreHelper::storeBool("user_did_finish_tutorial", false);
    seedBoard(0, 0, 2, {"11....", "2....."});
    seedTray(shape(1, 1, "1"), shape(1, 1, "3"), shape(1, 1, "4"));
    start();
    EXPECT_EQ(text(screen->tutorialLabel()),
              "3つ以上でつながっている\nブロックをタッチすると\n1箇所に集まります。");
    EXPECT_EQ(screen->tutorialLabel()->opacity(), 255);

    // The sixth hint was the last: the next question hides the text and ends the tutorial.
    screen->removeFromParent();
    PersistentStoreHelper::storeInt("in_game_tutorial_step", 6);
    start();
    EXPECT_FALSE(screen->tutorialLabel()->isVisible());
    EXPECT_TRUE(PersistentStoreHelper::getBool("user_did_finish_tutorial", false));
}

TEST_F(GameScreenTest, RobotsThatLeftTheScreenAreDroppedAtTheNextAddition) {
    std::vector<std::string> robots(12, "3_1");
    seedBoard(0, 0, 1, {"A....."}, robots);
    seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
    start();
    ASSERT_EQ(screen->robotRow().size(), 12u);
    const engine::Rect visible = VisibleRect::getVisibleRect();
    auto whollyOutside = [&](engine::Node* robot) {
        const engine::Rect box = robot->boundingBox();
        return box.maxX() < visible.minX() || box.minX() > visible.maxX();
    };
    std::size_t gone = 0;
    for (const auto& robot : screen->robotRow()) {
        gone += whollyOutside(robot.get());
    }
    // With no robot outside, the count below would hold even if robots were never dropped.
    ASSERT_GT(gone, 0u);

    screen->spawnRobot(1, 1);
    // The twelve robots less those outside, plus the new one: with four outside, 12 - 4 + 1 = 9
    // remain.
    EXPECT_EQ(screen->robotRow().size(), 13u - gone);
    harness.advance(1.1);
    for (const auto& robot : screen->robotRow()) {
        EXPECT_EQ(robot->parent(), screen.get());
    }
    // The seeded robots are all alike and the new one is of another kind, so two kinds are left
    // however many were dropped.
    EXPECT_EQ(screen->distinctRobots().size(), 2u);
}
