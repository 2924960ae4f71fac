/*
 * Checks where a shape may be placed, which cells it covers and what placing it writes. The box of
 * a shape is laid over the board row by row from its top-left cell: the whole box must be on the
 * board, but only its blocks need empty cells. The torch block turns this round and needs a super
 * block beneath it. Each test gets its own controller and paints the board it needs.
 */
#include <gtest/gtest.h>

#include "unit/game/GameTestSupport.h"

namespace {

class Placement : public GameTest {
  protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called here, before the
        // controller is created.
        GameTest::SetUp();
        controller = newController();
    }
    engine::RefPtr<GamePlayController> controller;
};

TEST_F(Placement, ShapeFitsOnlyWhenItsWholeBoxIsOnTheBoardAndItsBlocksOnEmptyCells) {
    ShapeModel bar3 = makeShape(1, 3, "121");
    ShapeModel single = makeShape(1, 1, "2");
    ShapeModel upright = makeShape(2, 1, "12");
    ShapeModel cornerHoleTopLeft = makeShape(2, 2, ".121");
    // Two rows, "12." over "343". Unequal sides reveal code that mixes up rows and columns, which
    // a square box would hide.
    ShapeModel box2x3 = makeShape(2, 3, "12.343");
    struct Case {
        const char* name;
        std::vector<std::string> board;
        ShapeModel shape;
        Point pos;
        bool fits;
    } cases[] = {
        {"bar of three reaching column 6", {}, bar3, {0, 4}, false},
        {"bar of three at the row's end", {}, bar3, {0, 3}, true},
        {"bar of three over a block", {"....1."}, bar3, {0, 3}, false},
        {"hole over an occupied cell", {"", "", "..4"}, cornerHoleTopLeft, {2, 2}, true},
        {"block over an occupied cell", {"", "", "", "...4"}, cornerHoleTopLeft, {2, 2}, false},
        {"box hanging off the bottom", {}, cornerHoleTopLeft, {5, 0}, false},
        {"only the hole off the board", {}, cornerHoleTopLeft, {-1, 0}, false},
        {"single at the last cell", {}, single, {5, 5}, true},
        {"upright bar at the last cell", {}, upright, {5, 5}, false},
        {"negative column", {}, single, {0, -1}, false},
        // A 2 x 3 box read as 3 x 2 would fit at (1, 4).
        {"2 x 3 box reaching column 6", {}, box2x3, {1, 4}, false},
        {"2 x 3 box at (1, 3)", {}, box2x3, {1, 3}, true},
        {"2 x 3 box hole over (1, 5)", {"", ".....3"}, box2x3, {1, 3}, true},
        {"2 x 3 box block over (2, 4)", {"", "", "....3"}, box2x3, {1, 3}, false},
    };
    for (const Case& c : cases) {
        // Short and missing rows stand for empty cells, so an empty list also clears the blocks of
        // the former case.
        setBoard(*controller, c.board);
        EXPECT_EQ(controller->checkIfShapeCanBePlaced(c.shape, c.pos), c.fits) << c.name;
    }
}

TEST_F(Placement, TorchBlockFitsOnEverySuperBlockAndNothingElse) {
    setBoard(*controller, {"A.1...", "......", ".....D"});
    ShapeModel torch = ShapeModel::torchBlock();
    for (int index = 0; index < 36; ++index) {
        Point cell = Utils::convertVectorIndexToMatrixIndex(index, controller->getBoardSize());
        // Index 17 is row 2, column 5, since 2 * 6 + 5 = 17. The plain block at (0, 2) is refused
        // just like the empty cells.
        EXPECT_EQ(controller->checkIfShapeCanBePlaced(torch, cell), index == 0 || index == 17)
            << "cell " << index;
    }
}

TEST_F(Placement, CoveredCellsFollowTheBoxRowByRow) {
    // The first cell is 4 * 6 + 1 = 25, and the next row starts 6 later at 31.
    EXPECT_EQ(controller->getArrIndexesOnBoard(makeShape(2, 2, "1234"), {4, 1}),
              (std::vector<int>{25, 26, 31, 32}));
    ShapeModel box = makeShape(2, 3, "12.343");
    // Index 11 lies under the hole and is listed all the same: these are the cells of the box, not
    // of its blocks.
    EXPECT_EQ(controller->getArrIndexesOnBoard(box, {1, 3}),
              (std::vector<int>{9, 10, 11, 15, 16, 17}));
    EXPECT_EQ(controller->getCoordinateOnBoard(box, {1, 3}),
              (std::vector<Point>{{1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}));
}

TEST_F(Placement, PlacingWritesTheBlocksAndLeavesCellsUnderHolesAlone) {
    setBoard(*controller, {"", "....C"});
    // The hole of this box comes to lie on (1, 4), where the super block stands.
    ShapeModel box = makeShape(2, 3, "1.2343");
    // Copied beforehand, because the call below works on the controller itself.
    ChainSet chainsBefore = controller->colorChains;
    controller->updateBoardDataAfterShapePlaced(box, {1, 3});
    EXPECT_EQ(boardPicture(*controller), (std::vector<std::string>{"......", "...1C2", "...343",
                                                                   "......", "......", "......"}));
    EXPECT_EQ(controller->colorChains, chainsBefore) << "placing computes no chains";
}

}  // namespace
