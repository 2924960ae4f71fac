#pragma once

#include "engine/base/Geometry.h"
#include "game/BoardIndex.h"

namespace engine {
class Touch;
}  // namespace engine

// Board cells and the screen positions over them. `size` is (rows, columns); the index of a
// cell is row * columns + column.
namespace Utils {

inline int convertMatrixIndexToVectorIndex(engine::Point position, engine::Point size) {
    return BoardIndex::indexOf(position, size);
}
inline engine::Point convertVectorIndexToMatrixIndex(int index, engine::Point size) {
    return BoardIndex::pointOf(index, size);
}
inline bool isValidVectorIndex(int index, int count) {
    return BoardIndex::isValid(index, count);
}
// The board cell (row from the top edge, column from the left edge) under a screen position,
// for a board drawn in `rect` with cells of step x step. No range check: a point left of the
// rectangle answers column -1.
engine::Point getIndexCoordinateOfPointOnRect(engine::Point point, engine::Rect rect, float step);
// The touch's current position in scene coordinates (origin bottom-left, y up).
engine::Point touchToPoint(const engine::Touch& touch);

}  // namespace Utils
