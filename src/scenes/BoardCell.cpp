#include "scenes/BoardCell.h"

#include "engine/scene/FilledRect.h"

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
    const engine::Size size = contentSize();
    addChild(engine::FilledRect::create(engine::Point(0, 0), engine::Point(size.width, size.height),
                                        engine::Color(255, 255, 255, 255)));
}
