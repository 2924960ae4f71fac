#pragma once

#include <string>
#include <vector>

#include "game/BlockModel.h"

// One shape: a box of rows x columns positions, row-major, where a block of colour 0 is a hole.
// A shape is placed by naming the board cell under the top-left position of its box, hole or
// not; box position (r, c) then covers board cell (x + r, y + c).
struct ShapeModel {
    int rows = 0;
    int columns = 0;
    std::vector<BlockModel> blocks;

    // The header line "rows,columns", then one line per box row of the blocks' text forms
    // joined by commas; every line ends with "\n". A 1 x 2 bar reads "1,2\n2_0_1,4_0_0\n".
    std::string csvString() const;

    // The one-block shape that stands for the player's torch-block stock: it fits on any super
    // block and nowhere else.
    static ShapeModel torchBlock();

    bool operator==(const ShapeModel&) const = default;
};
