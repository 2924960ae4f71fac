/*
 * Covers the checks made at the end of a turn: the day counter with its bonus report, the
 * long-chain limit and whether the game is over. The last one combines the shapes passed in with
 * the board and the colour chains stored in the controller, so chains have to be recomputed after
 * a board change and before asking.
 */
#include <gtest/gtest.h>

#include "unit/game/GameTestSupport.h"

namespace {

class TurnEnd : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        controller = newController();
    }
    engine::RefPtr<GamePlayController> controller;
};

TEST_F(TurnEnd, EveryHundredthDayIsReported) {
    for (int day = 1; day <= 201; ++day) {
        // The result only reports the hundredth day; handing out the torch block is left to the
        // caller, as done below.
        bool bonus = controller->increaseStepCounter();
        EXPECT_EQ(bonus, day == 100 || day == 200) << day;
        if (bonus) {
            controller->torchBlocksCounterChange(1);
        }
    }
    EXPECT_EQ(controller->getStepCounter(), 201);
    EXPECT_EQ(controller->getTouchBlockCounter(), 4);
}

TEST_F(TurnEnd, LongChainLimitCountsEqualSizes) {
    Chain twelve;
    // Fills rows 0 and 1 from left to right, so i = 7 becomes (1, 1). Dropping the last point then
    // gives a chain just under the limit.
    for (int i = 0; i < 12; ++i) {
        const int row = i / 6;
        const int column = i % 6;
        twelve.insert(Point(static_cast<float>(row), static_cast<float>(column)));
    }
    Chain eleven(twelve.begin(), std::prev(twelve.end()));
    EXPECT_TRUE(controller->hasColorChainGreaterThanLimit({eleven, twelve}, 12));
    EXPECT_FALSE(controller->hasColorChainGreaterThanLimit({eleven}, 12));
    EXPECT_FALSE(controller->hasColorChainGreaterThanLimit({}, 12));
}

// A board where nothing but a single fits at (5, 5) is full elsewhere.
const std::vector<std::string> kFullBoard = {"121212", "212121", "121212",
                                             "212121", "121212", "21212."};

// The full board alternates 1 and 2, so it holds no chain, and its one free cell is too small for
// a bar of two. Changing (0, 1) to 1 links it with (0, 0), (0, 2) and (1, 1), and that waiting
// chain alone keeps the game going.
TEST_F(TurnEnd, GameGoesOnWhileAShapeFitsOrAChainWaits) {
    ShapeModel bar = makeShape(1, 2, "34");
    ShapeModel single = makeShape(1, 1, "3");
    ShapeModel torch = ShapeModel::torchBlock();
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<ShapeModel> shapes;
        bool over;
    } cases[] = {
        {"only the single fits", kFullBoard, {bar, bar, single}, false},
        {"nothing fits", kFullBoard, {bar, bar, bar}, true},
        {"nothing fits but a chain waits",
         {"111212", "212121", "121212", "212121", "121212", "21212."},
         {bar, bar, bar},
         false},
        {"torch block with a super block on the board",
         {"A21212", "212121", "121212", "212121", "121212", "21212."},
         {bar, bar, bar, torch},
         false},
        {"torch block without any super block", kFullBoard, {bar, bar, bar, torch}, true},
        {"empty tray", kFullBoard, {}, true},
    };
    for (const Case& c : cases) {
        setBoard(*controller, c.board);
        // The game-over check is given only the shapes, so without this call it would judge the
        // new board by the previous case's chains.
        controller->getColorChains();
        EXPECT_EQ(controller->doesGameOver(c.shapes), c.over) << c.name;
    }
}

TEST_F(TurnEnd, MergingTheLastChainEndsTheGameUnlessATorchBlockCanUseTheNewSuperBlock) {
    setBoard(*controller, {"111212", "212121", "121212", "212121", "121212", "212121"});
    ShapeModel bar = makeShape(1, 2, "34");
    std::vector<ShapeModel> tray{bar, bar, bar};
    controller->getColorChains();
    ASSERT_FALSE(controller->doesGameOver(tray));

    ChainSet colour = controller->getColorChains();
    ChainSet super = controller->getSuperChains();
    // The merge turns (0, 1) into a super block and frees (0, 0), (0, 2) and (1, 1). No two of
    // these cells are side by side, so the bar still does not fit.
    controller->updateBoardDataAfterTapOnBlockPos({0, 1}, colour, super);
    // The merged chain has to leave the stored chains too, or it would still count as a move.
    controller->getColorChains();
    EXPECT_TRUE(controller->doesGameOver(tray)) << "no torch block in stock";
    tray.push_back(ShapeModel::torchBlock());
    EXPECT_FALSE(controller->doesGameOver(tray)) << "the torch block fits on the new super block";
}

}  // namespace
