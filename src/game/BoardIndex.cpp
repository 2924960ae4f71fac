/*
 * Converts between cells and flat indices by plain arithmetic; range checks are left to isValid(),
 * where a count of 36 admits 0 to 35.
 */
#include "game/BoardIndex.h"

namespace BoardIndex {

int indexOf(Point position, Point size) {
    return static_cast<int>(position.x * size.y + position.y);
}

Point pointOf(int index, Point size) {
    const int n = static_cast<int>(size.x);
    const int row = index / n;
    const int column = index % n;
    return Point(static_cast<float>(row), static_cast<float>(column));
}

bool isValid(int index, int count) {
    return index >= 0 && index < count;
}

}  // namespace BoardIndex
