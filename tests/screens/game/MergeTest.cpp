/*
 * Follows the merge of a tapped colour chain through the rules, the drawn blocks and labels, the
 * recorded sounds and the saved game. The controller already holds the outcome when the tap
 * returns, while the blocks on screen and the day label reach it only as the animation plays. Rule
 * checks therefore come right after a tap, and screen checks follow steps of the virtual clock.
 * The tests also cover the torch blocks that a merge can earn and the looping sound that plays
 * while a long chain stands.
 */
#include "engine/scene/Sprite.h"
#include "scenes/BonusTorchBlockLayer.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// Gathers the message of each banner in the order given, skipping the "+1" labels, so a test can
// compare banner count, wording and order in one go.
std::vector<std::string> bannerTexts(const std::vector<BonusTorchBlockLayer*>& banners) {
    std::vector<std::string> texts;
    for (BonusTorchBlockLayer* banner : banners) {
        for (engine::Label* label : engine::Harness::findAll<engine::Label>(banner)) {
            if (label->text() != "+1") {
                texts.push_back(label->text());
            }
        }
    }
    return texts;
}

}  // namespace

class MergeTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // Must follow the base SetUp, which opens the settings store that this writes to.
        seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
    }
};

TEST_F(MergeTest, ChainFliesIntoTheTappedBlockInThreePhases) {
    // An uneven chain of colour 2: (1, 1), (1, 2), (2, 2), (3, 2); tapped at (2, 2).
    seedBoard(10, 4, 2, {"......", ".22...", "..2...", "..2..."});
    start();
    Block* tapped = screen->blockAt(Point(2, 2));
    Block* far = screen->blockAt(Point(1, 1));
    // Copied before the tap because the animation moves the block; the side check below needs the
    // resting place.
    const Point farStart = far->position();
    tapCell(Point(2, 2));

    // The rules are done at the release.
    EXPECT_TRUE(rules().isSuperBlock(Point(2, 2)));
    EXPECT_EQ(rules().colorBlock(Point(2, 2)), 2);
    for (Point gone : {Point(1, 1), Point(1, 2), Point(3, 2)}) {
        EXPECT_TRUE(rules().isEmptyBlock(gone));
    }
    EXPECT_EQ(rules().getStepCounter(), 5);
    EXPECT_EQ(rules().getScore(), 10);
    EXPECT_TRUE(screen->isProcessing());

    // The steps add up to 0.1, 0.2, 0.45, 0.65, 0.8 and 1.2 s, so changing one shifts every later
    // check.
    harness.advance(0.1);  // the tapped block has grown
    EXPECT_NEAR(tapped->scale(), 1.2f, 0.01f);
    harness.advance(0.1);  // the others have backed off and shrunk
    EXPECT_NEAR(far->scale(), 0.8f, 0.01f);
    // A positive product means the block is still on its original side of the tapped one, so it
    // has not flown across.
    EXPECT_GT((far->position() - tapped->position()).x * (farStart - tapped->position()).x, 0);
    EXPECT_EQ(timesPlayed("blocks_merging.mp3"), 0);
    harness.advance(0.25);  // past the pause, into the flight, with one merging sound each
    EXPECT_EQ(timesPlayed("blocks_merging.mp3"), 3);
    // The drawn block turns super only on landing, although the rules have counted it as super
    // since the tap.
    EXPECT_FALSE(tapped->getModel().isSuper);
    harness.advance(0.2);  // landed: the merged blocks are gone, the tapped one is super
    EXPECT_EQ(far->parent(), nullptr);
    EXPECT_EQ(screen->blockAt(Point(1, 2)), nullptr);
    EXPECT_EQ(screen->blockAt(Point(2, 2)), tapped);
    EXPECT_TRUE(tapped->getModel().isSuper);
    // Row 2, column 2 on a board six wide gives 2 * 6 + 2 = 14.
    EXPECT_EQ(tapped->tag(), 14);
    EXPECT_EQ(timesPlayed("super_block_appear.mp3"), 0);
    harness.advance(0.15);
    EXPECT_NEAR(tapped->scale(), 1.0f, 0.01f);
    EXPECT_EQ(timesPlayed("super_block_appear.mp3"), 1);
    EXPECT_TRUE(screen->isProcessing());
    EXPECT_EQ(text(screen->dayLabel()), "4");

    harness.advance(0.4);  // the torch-block label pulse ends the answer
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(text(screen->dayLabel()), "5");
    // A prefix test on score, days and torches: the merge adds a day (4 to 5) and leaves score and
    // stock alone.
    EXPECT_EQ(stored("key_saved_board_data").rfind("10,5,2\n", 0), 0u);
}

TEST_F(MergeTest, LongChainsAndHundredthDaysPayTorchBlocksWithBanners) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int days;
        int torches;
        std::vector<std::string> banners;
        int stockAfter;
    };
    // Eleven and twelve blocks sit on either side of the chain bonus. Starting at day 99 makes the
    // merge reach day 100, and both bonuses together raise a stock of 0 to 2.
    const Case cases[] = {
        {"11 blocks", {"111111", "11111."}, 3, 2, {}, 2},
        {"12 blocks", {"111111", "111111"}, 3, 2, {"工具パネルゲット！"}, 3},
        {"3 blocks on day 100", {"111..."}, 99, 2, {"100日経過！"}, 3},
        {"12 blocks on day 100",
         {"111111", "111111"},
         99,
         0,
         {"工具パネルゲット！", "100日経過！"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedBoard(0, c.days, c.torches, c.board);
        // All cases share one store and play saves over it, so the tray is written again along
        // with the board.
        seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
        start();
        // Drops sounds from earlier cases and from the start, so the bonus count below belongs to
        // this tap alone.
        audio.clear();
        tapCell(Point(0, 0));
        EXPECT_EQ(rules().getTouchBlockCounter(), c.stockAfter);
        EXPECT_EQ(bannerTexts(onScreen<BonusTorchBlockLayer>()), c.banners);
        EXPECT_EQ(timesPlayed("torch_block_bonus.mp3"), static_cast<int>(c.banners.size()));
        harness.advance(2.5);
        EXPECT_FALSE(screen->isProcessing());
        EXPECT_EQ(text(screen->torchBlockCountLabel()), "x " + std::to_string(c.stockAfter));
        screen->removeFromParent();
        screen.reset();
        harness.advance(3.5);
    }
}

TEST_F(MergeTest, EmptyStockBringsTheTorchHintAndTheGearSoundFollowsLongChains) {
    // Colour 1 chain of 3 at the top; a colour-3 chain of 12 below it.
    seedBoard(0, 0, 0, {"111...", "......", "333333", "333333"});
    start();
    EXPECT_TRUE(isLooping("blocks_rotating.mp3"));
    EXPECT_FALSE(screen->torchBlockCountLabel()->isVisible());
    tapCell(Point(0, 1));
    harness.advance(1.5);
    // The short merge leaves the twelve-block chain standing, so the loop goes on.
    EXPECT_TRUE(isLooping("blocks_rotating.mp3"));
    // The hint was already up, so it is neither built again nor sounded.
    EXPECT_EQ(timesPlayed("torch_block_run_out.mp3"), 0);
    EXPECT_FALSE(screen->torchBlockCountLabel()->isVisible());
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 0");

    // Merging the long chain leaves none of 12: the gears fall silent.
    tapCell(Point(3, 5));
    harness.advance(1.5);
    EXPECT_FALSE(isLooping("blocks_rotating.mp3"));
    // The chain of twelve pays one torch block, taking the stock from 0 to 1 and bringing the
    // count label back.
    EXPECT_EQ(rules().getTouchBlockCounter(), 1);
    EXPECT_TRUE(screen->torchBlockCountLabel()->isVisible());
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 1");
}
