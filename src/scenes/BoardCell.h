#pragma once

#include "engine/scene/Node.h"

// One empty square of the board, drawn under the blocks: the rounded white slot
// "board_cell.png", in the board's steel that fills half the 4-unit gap around it. The game screen
// owns it; it holds nothing of its own.
class BoardCell : public engine::Node {
  public:
    // An autoreleased cell of cellSize x cellSize, or nullptr when it cannot be built.
    static BoardCell* create(float cellSize);

  protected:
    BoardCell() = default;
    bool initWithCellSize(float cellSize);

  private:
    void drawBoardCell();
};
