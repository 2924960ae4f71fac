/*
 * Builds shapes and a board cell on the fixture's stage and checks the geometry and child blocks
 * they end up with. Each shape test goes the same way: a ShapeModel goes into
 * createWithShapeModel, blocksOf pulls the Block children back out, and their models, positions
 * and sizes are compared with numbers worked out by hand. Those numbers rest on a gap of 4 between
 * neighbouring cells and on y growing upwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Sprite.h"
#include "scenes/Block.h"
#include "scenes/BoardCell.h"
#include "scenes/Shape.h"
#include "screens/views/ViewsFixture.h"

namespace {

// The braces fill BlockModel in member order: colorCode first, centerPart last, and both flags
// between them false.
BlockModel plain(int colour, int part = 0) {
    return {colour, false, false, part};
}
const BlockModel kHole{};

// Keeps the order of the children, which the tests rely on when they index the result. The
// pointers are borrowed from the shape, so take a fresh list after setModel.
std::vector<Block*> blocksOf(const Shape& shape) {
    std::vector<Block*> blocks;
    for (engine::Node* child : shape.children()) {
        if (auto* block = dynamic_cast<Block*>(child)) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

}  // namespace

using ShapeViewTest = ViewsTest;

TEST_F(ShapeViewTest, SizeCountsCellsAndTheGapsBetweenThem) {
    struct Case {
        int rows, columns;
        float cell;
        engine::Size size;
    };
    // A side is n cells plus n - 1 gaps of 4: three columns of 75 give 3 * 75 + 2 * 4 = 233, and
    // two rows give 154.
    const Case cases[] = {
        {1, 1, 75, {75, 75}},
        {2, 3, 75, {233, 154}},
        {3, 1, 50, {50, 158}},
        {1, 2, 75, {154, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " of " << c.cell);
        ShapeModel model{c.rows, c.columns, std::vector<BlockModel>(c.rows * c.columns, plain(1))};
        Shape* shape = Shape::createWithShapeModel(model, c.cell);
        EXPECT_EQ(shape->contentSize(), c.size);
        EXPECT_EQ(blocksOf(*shape).size(), static_cast<std::size_t>(c.rows * c.columns));
    }
}

TEST_F(ShapeViewTest, BlocksSitRowByRowFromTheTopAndHolesStayEmpty) {
    // 2 rows x 3 columns, hole at row 0 column 1: five blocks, their colours name their place.
    const ShapeModel model{2, 3, {plain(1), kHole, plain(2), plain(3), plain(4), plain(1, 3)}};
    Shape* shape = Shape::createWithShapeModel(model, 75);
    const std::vector<Block*> blocks = blocksOf(*shape);
    // Fatal on purpose: the loop below indexes expected by the block count, and blocks[4] is read
    // after it.
    ASSERT_EQ(blocks.size(), 5u);

    struct Expected {
        int colour;
        engine::Point origin;
    };
    // One step is 75 + 4 = 79, so the top row lies at y = 79 and the bottom row at 0. The hole at
    // (79, 79) has no entry, yet colour 2 still stands at x = 158.
    const Expected expected[] = {
        {1, {0, 79}}, {2, {158, 79}}, {3, {0, 0}}, {4, {79, 0}}, {1, {158, 0}},
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->getModel().colorCode, expected[i].colour);
        EXPECT_EQ(blocks[i]->anchorPoint(), engine::Point(0, 0));
        EXPECT_EQ(blocks[i]->position(), expected[i].origin);
        EXPECT_EQ(blocks[i]->contentSize(), engine::Size(75, 75));
    }
    EXPECT_EQ(blocks[4]->getModel().centerPart, 3);
}

TEST_F(ShapeViewTest, NewModelRedrawsEveryBlock) {
    Shape* shape = Shape::createWithShapeModel({1, 3, {plain(1), plain(2), plain(1)}}, 75);
    shape->setPlacementPos(engine::Point(130, 250));
    const Block* before = blocksOf(*shape).front();

    shape->setModel({1, 3, {plain(1), plain(1), plain(2)}});
    const std::vector<Block*> after = blocksOf(*shape);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_NE(after.front(), before);
    EXPECT_EQ(after[2]->getModel().colorCode, 2);
    EXPECT_EQ(shape->getModel().blocks[1].colorCode, 1);
    EXPECT_EQ(shape->getPlacementPos(), engine::Point(130, 250));

    // Three blocks again rather than six: a redraw replaces the old blocks instead of adding to
    // them.
    shape->forceRenderShape();
    EXPECT_EQ(blocksOf(*shape).size(), 3u);
}

TEST_F(ShapeViewTest, DamagedModelsDrawOnlyWhatTheyHold) {
    // Stored tray entries gone wrong: a box promising more blocks than the list holds, and
    // boxes without rows or with negative measures.
    struct Case {
        const char* name;
        ShapeModel model;
        engine::Size size;
        std::size_t blocks;
    };
    // The size follows the claimed box, not the list. Without rows the height is 0, not the -4
    // that 0 * 75 - 4 would give.
    const Case cases[] = {
        {"short list", {2, 2, {plain(3), plain(4)}}, {154, 154}, 2},
        {"no rows", {0, 2, {plain(3), plain(4)}}, {154, 0}, 0},
        {"negative box", {-1, -2, {plain(3), plain(4)}}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* shape = Shape::createWithShapeModel(c.model, 75);
        EXPECT_EQ(shape->contentSize(), c.size);
        EXPECT_EQ(blocksOf(*shape).size(), c.blocks);
    }
}

TEST_F(ShapeViewTest, TorchIconShowsTheSuperTorchPicture) {
    Shape* icon = Shape::createWithShapeModel(ShapeModel::torchBlock(), 75);
    const std::vector<Block*> blocks = blocksOf(*icon);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(blocks[0]->torchPicture()->isVisible());
    EXPECT_TRUE(blocks[0]->superPicture()->isVisible());
    EXPECT_FALSE(blocks[0]->gearPicture()->isVisible());
}

TEST_F(ShapeViewTest, BoardCellIsTheRoundedSlotPictureOverTheCellAndHalfItsGaps) {
    BoardCell* cell = BoardCell::create(75);
    EXPECT_EQ(cell->contentSize(), engine::Size(75, 75));
    ASSERT_EQ(cell->childCount(), 1u);
    auto* slot = dynamic_cast<engine::Sprite*>(cell->children().front());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->frameName(), "board_cell.png");
    // Half a gap, 2, sticks out on each side: 75 + 2 + 2 = 79, starting at -2.
    EXPECT_EQ(slot->boundingBox(), engine::Rect(-2, -2, 79, 79));
}
