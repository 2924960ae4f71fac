#include "engine/input/EventDispatcher.h"
#include "scenes/GameOverLayer.h"
#include "scenes/ResultLayer.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// A full checkerboard of colours 1 and 2 without any chain, (5, 5) left empty: a colour-1
// single fills it, and then nothing fits any more.
std::vector<std::string> checkerboardWithOneHole() {
    std::vector<std::string> rows(6, std::string(6, '.'));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            rows[r][c] = (r + c) % 2 == 0 ? '1' : '2';
        }
    }
    rows[5][5] = '.';
    return rows;
}

}  // namespace

TEST_F(GameScreenTest, LastMoveEndsTheGameStoresTheScoreAndClearsTheScreen) {
    seedBoard(60, 20, 0, checkerboardWithOneHole());
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 3, "343"));
    start();
    dropSlotAt(1, Point(5, 5));
    harness.advance(0.1);
    ASSERT_TRUE(screen->isGameOver());
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(stored("key_saved_board_data"), "");
    EXPECT_EQ(stored("key_placing_shape_at_0"), "");
    ASSERT_FALSE(AppController::getInstance()->getRankedScores().empty());
    EXPECT_EQ(AppController::getInstance()->getRankedScores().front().score, 63);
    EXPECT_EQ(AppController::getInstance()->getGameOverCounter(), 1);

    // The board stays as it was and takes no more touches.
    const std::vector<int> before = colours(screen->trayShape(2)->getModel());
    tapCell(Point(0, 0));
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
    harness.advance(0.75);
    for (int slot = 0; slot < 3; ++slot) {
        Shape* shape = screen->trayShape(slot);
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
}

TEST_F(GameScreenTest, CentrePartChoiceRedrawsBoardTrayAndTorchIcon) {
    seedBoard(0, 0, 2, {"111...", "2....."});
    seedTray(shape(1, 2, "12"), shape(1, 1, "1"), shape(1, 1, "3"));
    start();
    AppController::getInstance()->selectColorAndCenterPart(1, 2);
    engine::EventDispatcher::shared().dispatchCustomEvent("notification_select_center_part");

    for (Point cell : {Point(0, 0), Point(0, 1), Point(0, 2)}) {
        EXPECT_EQ(screen->blockAt(cell)->getModel().centerPart, 2);
    }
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
