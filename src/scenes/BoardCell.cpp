#include "scenes/BoardCell.h"

#include "engine/scene/Sprite.h"

namespace {

constexpr float kGap = 4.0f;

}  // namespace

BoardCell* BoardCell::create(float cellSize) {
    auto* cell = new BoardCell();
    if (!cell->initWithCellSize(cellSize)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool BoardCell::initWithCellSize(float cellSize) {
    setContentSize(engine::Size(cellSize, cellSize));
    drawBoardCell();
    return true;
}

void BoardCell::drawBoardCell() {
    // A rounded slot of the same corners as the blocks that fill it, in the board's steel. The
    // picture reaches over half of the gap on each side, so the cells tile the board and no
    // frame is drawn under them.
    const engine::Size size = contentSize();
    engine::Sprite* slot = engine::Sprite::createWithFrameName("board_cell.png");
    slot->setContentSize(engine::Size(size.width + kGap, size.height + kGap));
    slot->setPosition(size.width / 2, size.height / 2);
    addChild(slot);
}
