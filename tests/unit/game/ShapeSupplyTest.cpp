/*
 * Checks how random draws become shapes, first step by step and then through a controller. The
 * static steps run in a chain: two draws pick a kind, the kind gives a pattern of filled cells and
 * holes, quarter turns rearrange it, and colouring turns it into blocks. Cells are stored row by
 * row, and a hole has colour 0. Scripted draws pin down exact results for each step, while the
 * controller tests swap its random stream to check the same rules from end to end.
 */
#include <gtest/gtest.h>

#include <deque>

#include "game/ShapeSupply.h"
#include "unit/game/GameTestSupport.h"

namespace {

using Kind = ShapeSupply::Kind;
using Pattern = ShapeSupply::Pattern;

// The cases sit on the borders of the first draw: 20 is still a single, 21 to 89 give a bar of
// two, and 90 starts the three-block shapes. Only there does the second draw matter: the odd
// samples 1 and 99 give the bar, the even samples 0 and 100 the corner.
TEST(ShapeSupplyKind, DrawsMapToTheFourKinds) {
    struct Case {
        int first;
        int second;
        Kind kind;
    } cases[] = {
        {1, 0, Kind::Single},         {20, 7, Kind::Single},          {21, 0, Kind::BarOfTwo},
        {89, 1, Kind::BarOfTwo},      {90, 1, Kind::BarOfThree},      {100, 99, Kind::BarOfThree},
        {90, 0, Kind::CornerOfThree}, {95, 100, Kind::CornerOfThree},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeSupply::kindForDraws(c.first, c.second), c.kind)
            << c.first << "/" << c.second;
    }
}

// A clockwise turn swaps rows and columns and sends (r, c) to (c, rows - 1 - r). The corner's hole
// therefore moves from top-left to top-right after one turn and to bottom-right after two.
TEST(ShapeSupplyTurn, QuarterTurnsClockwise) {
    Pattern bar = ShapeSupply::patternFor(Kind::BarOfTwo);
    Pattern corner = ShapeSupply::patternFor(Kind::CornerOfThree);
    // A 2 x 3 box shows a rows/columns mix-up: (0, 0) of it goes to (0, 1) after one turn.
    Pattern box{2, 3, {1, 0, 0, 0, 0, 0}};
    struct Case {
        const char* name;
        Pattern pattern;
        int turns;
        Pattern expected;
    } cases[] = {
        {"bar, none", bar, 0, {1, 2, {1, 1}}},
        {"bar, once", bar, 1, {2, 1, {1, 1}}},
        {"bar, twice", bar, 2, {1, 2, {1, 1}}},
        {"corner, none", corner, 0, {2, 2, {0, 1, 1, 1}}},
        {"corner, once", corner, 1, {2, 2, {1, 0, 1, 1}}},
        {"corner, twice", corner, 2, {2, 2, {1, 1, 1, 0}}},
        {"2 x 3, once", box, 1, {3, 2, {0, 1, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeSupply::turnedClockwise(c.pattern, c.turns), c.expected) << c.name;
    }
}

// Colours from a scripted list of draws.
ShapeModel colourWith(const Pattern& pattern, std::deque<int> draws) {
    // The draws are this function's own copy, so the lambda may use them up by reference without
    // changing the caller's case. The centre part is ten times the colour, which lets a test see
    // that it was chosen from the block's own colour.
    return ShapeSupply::colourPattern(
        pattern,
        [&draws] {
            // Calling front() on an empty deque is undefined, so a script must hold at least as
            // many draws as the colouring asks for.
            int next = draws.front();
            draws.pop_front();
            return next;
        },
        [](int colour) { return colour * 10; });
}

// Gives the colours row by row with holes as 0, so position in the result also shows where the
// hole is.
std::vector<int> colours(const ShapeModel& shape) {
    std::vector<int> result;
    for (const BlockModel& block : shape.blocks) {
        result.push_back(block.colorCode);
    }
    return result;
}

// A draw equal to a neighbour's colour is rejected: with 2, 2, 2, 4 the first block takes 2, the
// next two draws are dropped and the second block gets 4. The three-block scripts hold just two
// draws, so the third block must be coloured without one. In the corner with its hole top-left,
// (0, 1) and (1, 0) touch only diagonally and may both be 1.
TEST(ShapeSupplyColour, NeighboursDifferAndLongShapesRepeatTheirEnds) {
    Pattern barOfThree = ShapeSupply::patternFor(Kind::BarOfThree);
    Pattern corner = ShapeSupply::patternFor(Kind::CornerOfThree);
    struct Case {
        const char* name;
        Pattern pattern;
        std::deque<int> draws;
        std::vector<int> expected;
    } cases[] = {
        {"single", ShapeSupply::patternFor(Kind::Single), {3}, {3}},
        {"bar of two redraws the neighbour's colour", {1, 2, {1, 1}}, {2, 2, 2, 4}, {2, 4}},
        {"bar of three: the end takes the smallest colour no neighbour has",
         barOfThree,
         {4, 1},
         {4, 1, 4}},
        {"upright bar of three", ShapeSupply::turnedClockwise(barOfThree, 1), {2, 3}, {2, 3, 2}},
        {"corner, hole top-left", corner, {1, 3}, {0, 1, 1, 3}},
        // Turned once: the block at (1, 0) sits below (0, 0) and takes the other colour.
        {"corner turned once", ShapeSupply::turnedClockwise(corner, 1), {2, 4}, {2, 0, 4, 2}},
        {"corner turned twice", ShapeSupply::turnedClockwise(corner, 2), {3, 2}, {3, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        ShapeModel shape = colourWith(c.pattern, c.draws);
        EXPECT_EQ(colours(shape), c.expected) << c.name;
        EXPECT_EQ(shape.rows, c.pattern.rows) << c.name;
        EXPECT_EQ(shape.columns, c.pattern.columns) << c.name;
        for (const BlockModel& block : shape.blocks) {
            EXPECT_EQ(block.centerPart, block.colorCode * 10) << c.name;
            EXPECT_FALSE(block.isSuper || block.isTorch) << c.name;
        }
    }
}

// The source answers 2 forever, so redrawing alone would never finish. The second block has to
// stop asking and take 1, the lowest colour that differs.
TEST(ShapeSupplyColour, AStuckSourceStillGivesNeighboursDifferentColours) {
    Pattern bar = ShapeSupply::patternFor(Kind::BarOfTwo);
    ShapeModel shape = ShapeSupply::colourPattern(
        bar, [] { return 2; }, [](int) { return 0; });
    EXPECT_EQ(colours(shape), (std::vector<int>{2, 1}));
}

// Takes over GameTest unchanged; the separate name groups the tests that reach the shape supply
// through a controller.
class ShapeSupplyRandom : public GameTest {};

// Whatever the draws, a new shape is one of the four kinds in one of its turns, with no two
// neighbouring blocks of one colour and every colour from 1 to 4.
TEST_F(ShapeSupplyRandom, EveryShapeIsWellFormed) {
    auto controller = newController();
    std::map<std::pair<int, int>, int> boxes;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        // Each round gets a stream of its own, so its shape does not depend on how many draws
        // earlier rounds used.
        controller->random = RandomStream(seed);
        ShapeModel shape = controller->spawnRandomShapes(1).front();
        ++boxes[{shape.rows, shape.columns}];
        // This must stop the test on failure, because the loops below index the blocks by rows and
        // columns.
        ASSERT_EQ(shape.blocks.size(), static_cast<std::size_t>(shape.rows * shape.columns));
        int holes = 0;
        for (int r = 0; r < shape.rows; ++r) {
            for (int c = 0; c < shape.columns; ++c) {
                int colour = shape.blocks[r * shape.columns + c].colorCode;
                if (colour == 0) {
                    ++holes;
                    continue;
                }
                EXPECT_GE(colour, 1);
                EXPECT_LE(colour, 4);
                // Looking only left and up is enough: each neighbouring pair is compared once,
                // from its later block. A hole beside a coloured block passes, since 0 differs
                // from 1 to 4.
                if (c > 0) {
                    EXPECT_NE(colour, shape.blocks[r * shape.columns + c - 1].colorCode);
                }
                if (r > 0) {
                    EXPECT_NE(colour, shape.blocks[(r - 1) * shape.columns + c].colorCode);
                }
            }
        }
        // Only the corner fills a 2 x 2 box, and it leaves exactly one cell of it empty.
        EXPECT_EQ(holes, shape.rows == 2 && shape.columns == 2 ? 1 : 0);
    }
    // The boxes are collected before the counts are read below, because operator[] on the map adds
    // a missing box with count 0.
    std::set<std::pair<int, int>> kinds;
    for (const auto& [box, count] : boxes) {
        kinds.insert(box);
    }
    EXPECT_EQ(kinds,
              (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}}));
    // Both directions count as one kind. The first draw gives bars of two the 69 values from 21 to
    // 89, against 20 values for singles.
    int barsOfTwo = boxes[{1, 2}] + boxes[{2, 1}];
    int singles = boxes[{1, 1}];
    EXPECT_GT(barsOfTwo, singles) << "bars of two are the most common";
}

// The largest draw every time: the bar lies flat after at most two turns, and every colour
// draw answers 4, so the second block has to fall back to another colour.
TEST_F(ShapeSupplyRandom, ExtremeDrawsStillMakeWellFormedShapes) {
    auto controller = newController();
    controller->random = RandomStream::fromSource([] { return 0xffffffffu; });
    ShapeModel shape = controller->spawnRandomShapes(1).front();
    EXPECT_EQ(shape.rows, 2) << "corner of three, turned twice";
    EXPECT_EQ(shape.columns, 2);
    std::vector<int> colours;
    for (const BlockModel& block : shape.blocks) {
        colours.push_back(block.colorCode);
    }
    // Two turns put the hole bottom-right. The first block takes 4, and both blocks touching it
    // fall back to 1, which is allowed because they meet only at a corner.
    EXPECT_EQ(colours, (std::vector<int>{4, 1, 1, 0}));
}

// The order matters here: the choices are made, the shape is spawned, and only then are all
// choices changed to 3. The shape must keep the parts it was made with, such as part 1 for colour
// 2, and a hole keeps part 0.
TEST_F(ShapeSupplyRandom, CentrePartsFollowTheChoiceAtTheTimeTheShapeIsMade) {
    auto controller = newController();
    AppController* record = AppController::getInstance();
    for (int colour = 1; colour <= 4; ++colour) {
        record->selectColorAndCenterPart(colour, colour - 1);
    }
    ShapeModel before = controller->spawnRandomShapes(1).front();
    for (int colour = 1; colour <= 4; ++colour) {
        record->selectColorAndCenterPart(colour, 3);
    }
    for (const BlockModel& block : before.blocks) {
        EXPECT_EQ(block.centerPart, block.colorCode == 0 ? 0 : block.colorCode - 1);
    }
    // Asking for no shapes is valid and gives an empty list, and the count may exceed the three
    // slots of the tray.
    EXPECT_TRUE(controller->spawnRandomShapes(0).empty());
    EXPECT_EQ(controller->spawnRandomShapes(4).size(), 4u);
}

TEST_F(ShapeSupplyRandom, ReplacingASlotCopiesTheShape) {
    auto controller = newController();
    std::vector<ShapeModel> tray = controller->getReleasedShapes();
    ASSERT_EQ(tray.size(), 3u);
    ShapeModel bar = makeShape(1, 3, "212");
    controller->replaceReleasedShape(bar, 1);
    // Slots count from 0, so index 1 is the middle one; its neighbours must stay as they were.
    EXPECT_EQ(controller->getReleasedShapes(), (std::vector<ShapeModel>{tray[0], bar, tray[2]}));
}

}  // namespace
