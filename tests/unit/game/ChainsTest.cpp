#include <gtest/gtest.h>

#include "unit/game/GameTestSupport.h"

namespace {

class Chains : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        controller = newController();
    }
    engine::RefPtr<GamePlayController> controller;
};

TEST_F(Chains, WholeBoardSearchFindsMaximalGroupsOfTheRightKind) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        ChainSet colour;
        ChainSet super;
    } cases[] = {
        {"L of three", {"", "", "..1", "..11"}, {{{2, 2}, {3, 2}, {3, 3}}}, {}},
        {"a super block breaks the chain", {"", "", "..1", "..A1"}, {}, {{{3, 2}}}},
        {"pairs touching only diagonally", {"11", "..11"}, {}, {}},
        {"joined through (0, 2)", {"111", "..11"}, {{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}}}, {}},
        {"joined through (1, 1)", {"11", ".111"}, {{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}}}, {}},
        {"colours do not mix",
         {"1122", "1.22"},
         {{{0, 0}, {0, 1}, {1, 0}}, {{0, 2}, {0, 3}, {1, 2}, {1, 3}}},
         {}},
        {"super blocks of any colours chain",
         {"AB", "", "....D"},
         {},
         {{{0, 0}, {0, 1}}, {{2, 4}}}},
        // (1, 4) and (4, 1): a row/column mix-up would merge or split these.
        {"asymmetric cells",
         {"", "....22", "....2", "", ".3", ".33"},
         {{{1, 4}, {1, 5}, {2, 4}}, {{4, 1}, {5, 1}, {5, 2}}},
         {}},
        {"empty board", {}, {}, {}},
    };
    for (const Case& c : cases) {
        setBoard(*controller, c.board);
        controller->colorChains = {{{9, 9}}};
        EXPECT_EQ(controller->getColorChains(), c.colour) << c.name;
        EXPECT_EQ(controller->colorChains, c.colour) << c.name;
        EXPECT_EQ(controller->getSuperChains(), c.super) << c.name;
        EXPECT_EQ(controller->superChains, c.super) << c.name;
    }
}

TEST_F(Chains, ChainsThroughADroppedShape) {
    // A bar 3-4 dropped at (0, 2) completes a colour-3 chain on its left and a colour-4 chain
    // below its right end.
    setBoard(*controller, {"33", "...4", "...4"});
    ShapeModel bar = makeShape(1, 2, "34");
    controller->updateBoardDataAfterShapePlaced(bar, {0, 2});
    EXPECT_EQ(controller->getColorChains(bar, {0, 2}),
              (ChainSet{{{0, 0}, {0, 1}, {0, 2}}, {{0, 3}, {1, 3}, {2, 3}}}));

    // A block under a hole of the box starts a search too, even though the chain through it
    // does not touch the new blocks.
    setBoard(*controller, {"2", "2", "2"});
    ShapeModel corner = makeShape(2, 2, ".343");
    ASSERT_TRUE(controller->checkIfShapeCanBePlaced(corner, {2, 0}));
    controller->updateBoardDataAfterShapePlaced(corner, {2, 0});
    EXPECT_EQ(controller->getColorChains(corner, {2, 0}), (ChainSet{{{0, 0}, {1, 0}, {2, 0}}}));
    EXPECT_EQ(controller->getColorChains(corner, {3, 3}), ChainSet{}) << "nothing under the box";
}

TEST_F(Chains, SuperChainThroughOneCellKeepsLoneBlocksAndSkipsPlainOnes) {
    setBoard(*controller, {"AB.1", ".C", "", "D"});
    ShapeModel one = makeShape(1, 1, "1");
    EXPECT_EQ(controller->getSuperChains(one, {0, 0}), (ChainSet{{{0, 0}, {0, 1}, {1, 1}}}));
    EXPECT_EQ(controller->getSuperChains(one, {3, 0}), (ChainSet{{{3, 0}}}));
    // A plain start cell cannot chain in super mode: a chain of itself, kept at minimum 1.
    EXPECT_EQ(controller->getSuperChains(one, {0, 3}), (ChainSet{{{0, 3}}}));
    EXPECT_EQ(controller->getColorChains(one, {0, 0}), ChainSet{});
}

TEST_F(Chains, IsConnectedNeedsANeighbourOfTheSameKind) {
    setBoard(*controller, {"AB", "1.C"});
    struct Case {
        Point p;
        std::set<Point> group;
        bool superMode;
        bool connected;
    } cases[] = {
        {{0, 1}, {{0, 0}}, true, true},   {{1, 0}, {{0, 0}}, true, false},  // not a super block
        {{1, 2}, {{0, 1}}, true, false},   // touches only diagonally
        {{0, 0}, {}, true, false},         // empty group
        {{1, 0}, {{0, 0}}, false, false},  // plain next to a super block
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controller->isConnected(c.p, c.group, c.superMode), c.connected)
            << c.p.x << "," << c.p.y;
    }
}

TEST_F(Chains, RepairAfterRemovalKeepsWhatStillHoldsThreeAndReportsTheRest) {
    // Two colour chains share nothing; removing (0, 0) from a chain of four leaves three
    // connected cells, removing (3, 0) from a chain of three leaves it unavailable.
    setBoard(*controller, {"1111", "", "", "222"});
    ChainSet chains = controller->getColorChains();
    controller->boardColors[0] = 0;
    controller->boardColors[18] = 0;
    ChainSet removed{{{0, 0}}, {{3, 0}}};
    ChainSet unavailable = controller->getUnavailableChainsAfterChainsRemoved(removed, chains);
    EXPECT_EQ(unavailable, (ChainSet{{{3, 0}, {3, 1}, {3, 2}}}));
    EXPECT_EQ(chains, (ChainSet{{{0, 1}, {0, 2}, {0, 3}}}));

    // A chain of four split in two by the removal: the part through its first remaining cell
    // is too short, so the chain is unavailable.
    setBoard(*controller, {"1111"});
    chains = controller->getColorChains();
    controller->boardColors[1] = 0;
    unavailable = controller->getUnavailableChainsAfterChainsRemoved({{{0, 1}}}, chains);
    EXPECT_EQ(unavailable, (ChainSet{{{0, 0}, {0, 1}, {0, 2}, {0, 3}}}));
    EXPECT_TRUE(chains.empty());

    // Chains that lost no cell are left as they were.
    setBoard(*controller, {"111", "", "222"});
    chains = controller->getColorChains();
    unavailable = controller->getUnavailableChainsAfterChainsRemoved({{{5, 5}}}, chains);
    EXPECT_TRUE(unavailable.empty());
    EXPECT_EQ(chains.size(), 2u);
}

}  // namespace
