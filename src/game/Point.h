#pragma once

#include "engine/base/Geometry.h"

// Board cells and screen positions share the engine's Point: on the board x is the row from the
// top and y the column from the left, both whole numbers; points order by x, then y.
using Point = engine::Point;
