/*
 * Turns a shape model into a grid of child blocks and sizes the node to match. Both the first
 * build and `setModel` store the model, then set the content size, then draw. That order matters
 * because `renderShape` measures rows down from the content height.
 */
#include "scenes/Shape.h"

#include <algorithm>

#include "scenes/Block.h"

Shape* Shape::createWithShapeModel(const ShapeModel& model, float cellSize) {
    auto* shape = new Shape();
    if (!shape->initWithShapeModel(model, cellSize)) {
        shape->release();
        return nullptr;
    }
    shape->autorelease();
    return shape;
}

engine::Size Shape::sizeForGrid(int rows, int columns, float cellSize) {
    auto extent = [cellSize](int count) {
        // Three cells of 40 take 3 * 40 + 2 * 4 = 128. A count of zero is handled apart, as it
        // would otherwise give -4.
        return count > 0 ? count * cellSize + (count - 1) * kBlockGap : 0.0f;
    };
    return {extent(columns), extent(rows)};
}

bool Shape::initWithShapeModel(const ShapeModel& model, float cellSize) {
    model_ = model;
    cellSize_ = cellSize;
    setContentSize(sizeForGrid(model_.rows, model_.columns, cellSize_));
    renderShape();
    return true;
}

void Shape::setModel(const ShapeModel& model) {
    model_ = model;
    setContentSize(sizeForGrid(model_.rows, model_.columns, cellSize_));
    forceRenderShape();
}

void Shape::forceRenderShape() {
    // `renderShape` just adds blocks, so the old ones must go first or they would stay beneath the
    // new.
    removeAllChildren();
    renderShape();
}

void Shape::renderShape() {
    const float height = contentSize().height;
    const float pitch = cellSize_ + kBlockGap;
    // A stored shape may carry fewer blocks than its box; the missing positions stay empty.
    if (model_.rows <= 0 || model_.columns <= 0) {
        return;
    }
    // Takes the smaller count, so extra blocks beyond the box are ignored and a short list is not
    // read past its end.
    const int cells =
        std::min<int>(static_cast<int>(model_.blocks.size()), model_.rows * model_.columns);
    for (int index = 0; index < cells; ++index) {
        const BlockModel& blockModel = model_.blocks[index];
        // Colour code 0 marks an empty cell; it draws nothing but still takes up its index.
        if (blockModel.colorCode == 0) {
            continue;
        }
        Block* block = Block::createWithBlockModel(blockModel, cellSize_);
        if (!block) {
            continue;
        }
        const int row = index / model_.columns;
        const int column = index % model_.columns;
        block->setAnchorPoint(Point(0, 0));
        // Row 0 is at the top although y grows upward. For two rows of 40 the height is 84, so row
        // 0 lies at 84 - 0 - 40 = 44 and row 1 at 84 - 44 - 40 = 0.
        block->setPosition(pitch * column, height - pitch * row - cellSize_);
        addChild(block);
    }
}
