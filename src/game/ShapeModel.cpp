/*
 * Writes a shape as the text that SavedGame::readShape() takes back, and makes the torch-block
 * shape.
 */
#include "game/ShapeModel.h"

std::string ShapeModel::csvString() const {
    std::string text = std::to_string(rows) + "," + std::to_string(columns) + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            std::size_t k = static_cast<std::size_t>(r) * columns + c;
            if (c > 0) {
                text += ',';
            }
            // Positions beyond the end of the list are written as default blocks, so each line
            // still has `columns` fields.
            text += k < blocks.size() ? blocks[k].csvString() : BlockModel().csvString();
        }
        text += '\n';
    }
    return text;
}

ShapeModel ShapeModel::torchBlock() {
    return ShapeModel{1, 1, {BlockModel{1, true, true, 0}}};
}
