#pragma once

#include "engine/base/Geometry.h"

// Small geometry of the block merge animation.
namespace Utils {

// (slope, intercept) of the line through p1 and p2.
engine::Point linearEquation(engine::Point p1, engine::Point p2);
engine::Point vectorDirection(engine::Point from, engine::Point to);
// Signed angle in degrees from a to b, counter-clockwise positive.
float getAngleBetweenVectors(engine::Point a, engine::Point b);

}  // namespace Utils
