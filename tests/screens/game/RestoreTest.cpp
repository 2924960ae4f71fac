/*
 * Seeds a saved game, starts the game screen and compares what is on the stage with the seed, then
 * does the same for an empty torch block stock and for a game with nothing saved. Seeding has to
 * come before start(), and the clock is moved by hand, so each check belongs to a known moment of
 * the opening animations. The last test goes on through the retry buttons and a second start to
 * follow the gear sound. It shares the kSaved board with the first test, because the chain of 12
 * on it sets that sound going.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// A colour-3 chain of 12 (rows 3 and 4 left of column 5 plus (5, 0) and (5, 1)), a colour-1 chain
// of 3 in an L, two super blocks and a few loose blocks.
const std::vector<std::string> kSaved = {
    "1.A...", "11.2..", "..D.4.", "33333.", "33333.", "33..21",
};

}  // namespace

TEST_F(GameScreenTest, RestoredGameShowsBoardTrayCountersRobotsAndChains) {
    seedBoard(120, 45, 3, kSaved, {"1_4", "2_5", "1_4"});
    const ShapeModel tray[] = {shape(1, 2, "41"), shape(3, 1, "212"), shape(2, 2, "3042")};
    seedTray(tray[0], tray[1], tray[2]);
    // Half a second is enough for the board and tray to stand in place but still falls inside the
    // robots' fade-in, which the opacity checks below rely on.
    start(0.5);

    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const char cell = kSaved[row][column];
            Block* block = screen->blockAt(Point(row, column));
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            if (cell == '.') {
                EXPECT_EQ(block, nullptr);
                continue;
            }
            ASSERT_NE(block, nullptr);
            // Letters sort after digits in ASCII, so one comparison tells super blocks from plain
            // ones; 'D' gives colour 'D' - 'A' + 1 = 4 and '2' gives 2.
            const bool super = cell >= 'A';
            EXPECT_EQ(block->getModel().colorCode, super ? cell - 'A' + 1 : cell - '0');
            EXPECT_EQ(block->getModel().isSuper, super);
            // The tag numbers the cells row by row: the '4' at (2, 4) carries 2 * 6 + 4 = 16.
            EXPECT_EQ(block->tag(), row * 6 + column);
            EXPECT_EQ(block->position(), screen->cellCentre(Point(row, column)));
        }
    }
    const float scales[] = {1.0f, 0.75f, 0.75f};
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(screen->trayShape(slot), nullptr);
        EXPECT_EQ(colours(screen->trayShape(slot)->getModel()), colours(tray[slot]));
        EXPECT_EQ(screen->trayShape(slot)->getModel().rows, tray[slot].rows);
        EXPECT_EQ(screen->trayShape(slot)->scale(), scales[slot]);
    }
    EXPECT_EQ(text(screen->scoreLabel()), "120");
    EXPECT_EQ(text(screen->dayLabel()), "45");
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 3");
    EXPECT_TRUE(screen->torchBlockCountLabel()->isVisible());

    // Three robots join the row together, fading in; the distinct list holds two.
    ASSERT_EQ(screen->robotRow().size(), 3u);
    // One sample stands for the group: equal opacity in the others shows a shared fade, and a
    // value strictly between 0 and 255 shows that it is under way.
    const std::uint8_t fading = screen->robotRow()[0]->opacity();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 255);
    for (const auto& robot : screen->robotRow()) {
        EXPECT_EQ(robot->opacity(), fading);
    }
    // Once the slides are over they stand side by side.
    harness.advance(1.0);
    const auto& row = screen->robotRow();
    for (std::size_t k = 1; k < row.size(); ++k) {
        EXPECT_NEAR(row[k - 1]->boundingBox().maxX(), row[k]->boundingBox().minX(), 0.01f);
    }
    // The repeated "1_4" is dropped and the order of first appearance is kept.
    const std::vector<std::pair<int, int>> distinct = {{1, 4}, {2, 5}};
    EXPECT_EQ(screen->distinctRobots(), distinct);

    // Each chain turns its gears and shows its size once; the long one starts the gear sound.
    const std::vector<std::pair<std::vector<Point>, std::string>> chains = {
        {{Point(0, 0), Point(1, 0), Point(1, 1)}, "3"},
        {{Point(3, 0), Point(3, 4), Point(4, 2), Point(5, 0), Point(5, 1)}, "12"},
    };
    for (const auto& [cells, size] : chains) {
        int counters = 0;
        for (Point cell : cells) {
            Block* block = screen->blockAt(cell);
            EXPECT_EQ(block->runningActionCountByTag(Block::kGearRotateActionTag), 1);
        }
        // The cells above are samples; the rules supply the full chain holding the first of them,
        // so visible counters are counted over the 12 blocks and not just the five listed.
        for (const Chain& chain : rules().getColorChains()) {
            if (!chain.count(cells.front())) {
                continue;
            }
            for (Point cell : chain) {
                engine::Label* counter = screen->blockAt(cell)->chainCounterLabel();
                if (counter->isVisible()) {
                    ++counters;
                    EXPECT_EQ(counter->text(), size);
                }
            }
        }
        // Zero would mean that no label is shown or that the rules know no such chain; two would
        // mean a size shown twice.
        EXPECT_EQ(counters, 1) << "chain of " << size;
    }
    EXPECT_TRUE(isLooping("blocks_rotating.mp3"));
    // The '2' at (1, 3) has no neighbour of its colour, so it must stay still.
    EXPECT_EQ(screen->blockAt(Point(1, 3))->runningActionCountByTag(Block::kGearRotateActionTag),
              0);
}

TEST_F(GameScreenTest, RestoredEmptyStockShowsTheTorchHintFromTheStart) {
    seedBoard(9, 3, 0, {"1....."});
    seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
    start();
    // The label is hidden but its text still follows the stock, so the two are checked apart.
    EXPECT_FALSE(screen->torchBlockCountLabel()->isVisible());
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 0");
    int hints = 0;
    for (engine::Sprite* sprite : onScreen<engine::Sprite>()) {
        // Each match adds 1 through the bool, so the check below also catches a second copy of the
        // hint.
        hints += sprite->frameName() == "robot_1_1.png" && sprite->isVisible();
    }
    EXPECT_EQ(hints, 1);
}

TEST_F(GameScreenTest, FreshGameStartsEmptyWithTheTraySlidingInAfterTheTunnelPulse) {
    start(0.0);
    for (int cell = 0; cell < 36; ++cell) {
        const int row = cell / 6;
        EXPECT_EQ(screen->blockAt(Point(row, cell % 6)), nullptr);
    }
    EXPECT_EQ(text(screen->scoreLabel()), "0");
    EXPECT_EQ(text(screen->dayLabel()), "0");
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 2");
    // During the pulse every shape waits off screen; then they come in one after another.
    harness.advance(0.35);
    // The screen is 750 units wide, so a larger x is past the right edge.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_GT(screen->trayShape(slot)->position().x, 750.0f);
    }
    // At 0.7 s the first shape has landed while the second is still outside, which pins the
    // stagger; by 1.4 s the three are in their slots.
    harness.advance(0.35);
    EXPECT_TRUE(near(screen->trayShape(0)->position(), screen->slotCentre(0)));
    EXPECT_GT(screen->trayShape(1)->position().x, 750.0f);
    harness.advance(0.7);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(near(screen->trayShape(slot)->position(), screen->slotCentre(slot)));
    }
}

// A retry while the gears turn stops every sound; the next saved game with a long chain that is
// shown in this run turns its gears with their sound again.
TEST_F(GameScreenTest, GearSoundStartsAgainAfterARetryStoppedIt) {
    seedBoard(120, 45, 3, kSaved);
    seedTray(shape(1, 2, "41"), shape(3, 1, "212"), shape(2, 2, "3042"));
    start();
    ASSERT_TRUE(isLooping("blocks_rotating.mp3"));

    // Taps the first button whose description holds the picture name in quotes; the quotes keep a
    // longer file name with the same ending from matching. It returns straight after the tap,
    // because the list was gathered before it and the tap may take buttons off the stage.
    auto press = [&](const std::string& picture) {
        for (engine::Button* button : harness.findAll<engine::Button>()) {
            if (button->description().find("\"" + picture + "\"") != std::string::npos) {
                const engine::Rect box = button->worldBoundingBox();
                harness.tap(Point(box.midX(), box.midY()));
                harness.advance(1.0);
                return;
            }
        }
        ADD_FAILURE() << "no button " << picture;
    };
    const engine::Rect menu = screen->menuButton()->boundingBox();
    harness.tap(Point(menu.midX(), menu.midY()));
    harness.advance(1.0);
    press("btn_settings_retry.png");
    press("confirm_retry_btn_ok.png");
    EXPECT_FALSE(isLooping("blocks_rotating.mp3"));

    // Game layers still on the stage go before the next start, so what follows belongs to one
    // game. The sound was just seen stopped, so a loop heard later must come from the second
    // start.
    for (GamePlayLayer* next : harness.findAll<GamePlayLayer>()) {
        next->removeFromParent();
    }
    seedBoard(120, 45, 3, kSaved);
    seedTray(shape(1, 2, "41"), shape(3, 1, "212"), shape(2, 2, "3042"));
    start();
    EXPECT_TRUE(isLooping("blocks_rotating.mp3"));
}
