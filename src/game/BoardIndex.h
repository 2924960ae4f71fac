#pragma once

#include "game/Point.h"

// Board cells and their cell indices: index = row x columns + column, `size` being (rows,
// columns). On the 6 x 6 board the Point (2, 5) is index 17 and index 35 is the Point (5, 5).
namespace BoardIndex {

// position.x x size.y + position.y in single precision, truncated toward zero.
int indexOf(Point position, Point size);
// (index div n, index mod n) with n the whole part of size.x; size.x must be at least 1.
Point pointOf(int index, Point size);
bool isValid(int index, int count);

}  // namespace BoardIndex
