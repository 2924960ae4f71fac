/*
 * Covers what a tap may do on the 6 x 6 board, and what follows from it. Boards are written as
 * text, with digits for plain blocks, letters for super blocks and dots for empty cells; points
 * hold the row in x and the column in y. Computing the colour chains also stores them in the
 * controller, where the tap check reads them. Carrying out a tap changes the board and the
 * caller's chain sets, while score and robots are handled by separate calls.
 */
#include <gtest/gtest.h>

#include "unit/game/GameTestSupport.h"

namespace {

class Taps : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        controller = newController();
    }
    engine::RefPtr<GamePlayController> controller;
};

TEST_F(Taps, WhatATapCanDo) {
    setBoard(*controller, {"111A", "22"});
    // Called for the chains it stores, not for its result; without it the tap on (0, 1) would not
    // be recognised.
    controller->getColorChains();
    struct Case {
        Point p;
        int torches;
        bool possible;
    } cases[] = {
        {{-1, 0}, 2, false}, {{0, -1}, 2, false}, {{6, 0}, 2, false},
        {{0, 6}, 2, false},  {{1, -1}, 2, false}, {{5, 5}, 2, false},  // empty cell
        {{0, 1}, 0, true},                                             // member of a colour chain
        {{1, 0}, 2, false},                                            // plain, no chain of three
        {{0, 3}, 0, false},  // super block without a torch block
        {{0, 3}, 1, true},
    };
    for (const Case& c : cases) {
        // The plain and empty cells are tried with two torch blocks in stock, so their refusal
        // cannot come from a lack of torches.
        controller->setTouchBlockCounter(c.torches);
        EXPECT_EQ(controller->checkIfPosCanBeTapped(c.p), c.possible) << c.p.x << "," << c.p.y;
    }
}

// Placing the single at (0, 2) completes three 1s in row 0, but the check still works from the
// chains stored before. Callers must recompute the chains after each placement.
TEST_F(Taps, AChainBecomesTappableOnlyOnceChainsAreRecomputed) {
    setBoard(*controller, {"11"});
    controller->getColorChains();
    ShapeModel single = makeShape(1, 1, "1");
    controller->updateBoardDataAfterShapePlaced(single, {0, 2});
    EXPECT_FALSE(controller->checkIfPosCanBeTapped({0, 0}));
    controller->getColorChains();
    EXPECT_TRUE(controller->checkIfPosCanBeTapped({0, 0}));
}

// The chain bends through (1, 1), (1, 2), (2, 2) and (3, 2). The lone 3 at (5, 0) is not connected
// and stays, and the super block C appears at the tapped cell (2, 2).
TEST_F(Taps, MergingLeavesOneSuperBlockWhereThePlayerTapped) {
    setBoard(*controller, {"", ".33", "..3", "..3", "", "3"});
    ChainSet colour = controller->getColorChains();
    ChainSet super = controller->getSuperChains();
    ChainSet removed = controller->updateBoardDataAfterTapOnBlockPos({2, 2}, colour, super);
    EXPECT_EQ(removed, (ChainSet{{{1, 1}, {1, 2}, {2, 2}, {3, 2}}}));
    EXPECT_TRUE(colour.empty()) << "the removed chain leaves the caller's copy";
    EXPECT_EQ(boardPicture(*controller), (std::vector<std::string>{"......", "......", "..C...",
                                                                   "......", "......", "3....."}));
    EXPECT_EQ(controller->getScore(), 0);
    EXPECT_EQ(controller->getStepCounter(), 0) << "counters are the caller's business";
}

// Super blocks join whatever their letter, and one alone already forms a chain. A, B and C go
// together and, unlike a merge, leave nothing at the tapped cell, while D stays both on the board
// and in the caller's set.
TEST_F(Taps, TappingASuperBlockRemovesItsWholeSuperChain) {
    setBoard(*controller, {"AB1", ".C", "", "....D"});
    ChainSet colour = controller->getColorChains();
    ChainSet super = controller->getSuperChains();
    ChainSet removed = controller->updateBoardDataAfterTapOnBlockPos({1, 1}, colour, super);
    EXPECT_EQ(removed, (ChainSet{{{0, 0}, {0, 1}, {1, 1}}}));
    EXPECT_EQ(super, (ChainSet{{{3, 4}}}));
    EXPECT_EQ(boardPicture(*controller), (std::vector<std::string>{"..1...", "......", "......",
                                                                   "....D.", "......", "......"}));
}

// The sizes sit on the borders between types: up to 9 is type 1, from 10 type 2, from 20 type 3
// and from 31 type 4. The 200 draws for each size give all its variants, at most seven, ample
// chance to appear.
TEST_F(Taps, RobotTypeFollowsTheChainSizeAndEveryRobotIsRecorded) {
    struct Case {
        int size;
        int type;
        int variants;
    } cases[] = {{1, 1, 7},  {9, 1, 7},  {10, 2, 6}, {19, 2, 6},
                 {20, 3, 6}, {30, 3, 6}, {31, 4, 1}, {36, 4, 1}};
    std::size_t recorded = 0;
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) {
            auto [type, variant] = controller->willSpawnRobotInfo(c.size);
            EXPECT_EQ(type, c.type) << c.size;
            seen.insert(variant);
            ++recorded;
            EXPECT_EQ(controller->releasedRobots.back(),
                      std::to_string(type) + "_" + std::to_string(variant));
        }
        // The count together with the lowest and highest value proves that the variants are
        // exactly 1 to c.variants, without gaps.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.variants)) << c.size;
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), c.variants);
    }
    EXPECT_EQ(controller->getReleasedRobots().size(), recorded);
}

TEST_F(Taps, ChainScoreComesFromTheTableAndMissingSizesPayNothing) {
    // Replacing the table keeps the sum independent of the real scores: 50 + 0 + 1500 gives 1550.
    controller->scoreMap = {{3, 50}, {10, 1500}};
    controller->increaseScoreByChainCount(3);
    controller->increaseScoreByChainCount(5);
    controller->increaseScoreByChainCount(10);
    EXPECT_EQ(controller->getScore(), 1550);
}

}  // namespace
