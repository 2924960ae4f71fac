/*
 * Pins the text that csvString gives for blocks and shapes, and the sort order of points and
 * chains. A block's text is the unit of a shape's text, which joins the blocks of a row with
 * commas and ends the header and each row with a line feed. The tray of a saved game is stored in
 * this form, so a change here also decides which saves can be read back.
 */
#include <gtest/gtest.h>

#include "game/GamePlayController.h"

namespace {

TEST(BlockModel, TextFormIsColourSuperFlagAndCentrePart) {
    struct Case {
        BlockModel block;
        const char* text;
    } cases[] = {
        {{3, false, false, 2}, "3_0_2"},
        {{0, false, false, 0}, "0_0_0"},
        {{4, true, false, 0}, "4_1_0"},
        {{1, true, true, 0}, "1_1_0"},  // the torch flag is not written
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.block.csvString(), c.text);
    }
}

TEST(ShapeModel, TextFormIsAHeaderLineAndOneLinePerBoxRow) {
    struct Case {
        const char* name;
        ShapeModel shape;
        const char* text;
    } cases[] = {
        {"bar of two", {1, 2, {{2, false, false, 1}, {4, false, false, 0}}}, "1,2\n2_0_1,4_0_0\n"},
        {"corner with the hole top-left",
         {2,
          2,
          {{0, false, false, 0}, {1, false, false, 0}, {1, false, false, 0}, {3, false, false, 0}}},
         "2,2\n0_0_0,1_0_0\n1_0_0,3_0_0\n"},
        {"upright bar of three",
         {3, 1, {{1, false, false, 0}, {2, false, false, 0}, {1, false, false, 0}}},
         "3,1\n1_0_0\n2_0_0\n1_0_0\n"},
        {"no rows", {0, 3, {}}, "0,3\n"},
        {"a lone hole", {1, 1, {{0, false, false, 0}}}, "1,1\n0_0_0\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.csvString(), c.text) << c.name;
    }
}

TEST(PointOrder, RowsFirstThenColumns) {
    EXPECT_LT(Point(0, 5), Point(1, 0));
    EXPECT_LT(Point(1, 0), Point(1, 2));
    EXPECT_FALSE(Point(1, 2) < Point(1, 2));
    // The cells go in unsorted; the set gives them back by row, so (0, 4) leads although its
    // column is the highest.
    Chain cells{{3, 1}, {0, 4}, {3, 0}};
    std::vector<Point> order(cells.begin(), cells.end());
    EXPECT_EQ(order, (std::vector<Point>{{0, 4}, {3, 0}, {3, 1}}));
}

TEST(ChainOrder, FirstDifferingCellDecidesAndAPrefixSortsFirst) {
    Chain row{{0, 0}, {0, 1}, {0, 2}};
    Chain column{{0, 0}, {1, 0}, {2, 0}};
    Chain prefix{{0, 0}, {0, 1}};
    // Row and column part at their second cell, where (0, 1) sorts before (1, 0); the prefix ends
    // before that and leads.
    ChainSet chains{column, row, prefix};
    std::vector<Chain> order(chains.begin(), chains.end());
    EXPECT_EQ(order, (std::vector<Chain>{prefix, row, column}));
}

}  // namespace
