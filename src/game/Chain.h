#pragma once

#include <set>

#include "game/Point.h"

// One connected group of board cells, listed row by row from the top, left to right.
using Chain = std::set<Point>;
