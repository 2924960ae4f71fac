#pragma once

#include "game/Point.h"

// One move as a player would make it: drop the shape of a tray slot with the top-left position
// of its box on a cell, tap a plain block to merge its colour chain, tap a super block to build
// a robot from its super chain (with a torch block), or tap a tray shape to cycle its colours
// (which costs no day). `None` when nothing can be done.
struct PlannedMove {
    enum class Kind { None, Drop, Merge, Robot, Rotate };

    Kind kind = Kind::None;
    int slot = -1;  // the tray slot of a drop or a colour cycle; -1 otherwise
    Point cell;     // the drop's target cell, or the tapped cell

    static PlannedMove none() { return {}; }
    static PlannedMove drop(int slot, Point cell) { return {Kind::Drop, slot, cell}; }
    static PlannedMove merge(Point cell) { return {Kind::Merge, -1, cell}; }
    static PlannedMove robot(Point cell) { return {Kind::Robot, -1, cell}; }
    static PlannedMove rotate(int slot) { return {Kind::Rotate, slot, Point()}; }

    bool operator==(const PlannedMove&) const = default;
};
