#pragma once

#include "game/Point.h"

// One move as the player makes it: drop the shape of a tray slot with the top-left position of
// its box on a cell; cycle the colours of a tray shape (no day passes); tap a board cell (a
// plain block of a colour chain merges the chain, a super block offers its super chain for a
// robot); accept the offered robot (built from the super chain through the cell, spending a
// torch block) or deny it. `None` when nothing can be done.
struct GameMove {
    enum class Kind { None, Drop, Rotate, Tap, AcceptRobot, DenyRobot };

    Kind kind = Kind::None;
    int slot = -1;  // the tray slot of a drop or a colour cycle; -1 otherwise
    Point cell;     // the drop's target cell, or the tapped cell

    static GameMove none() { return {}; }
    static GameMove drop(int slot, Point cell) { return {Kind::Drop, slot, cell}; }
    static GameMove rotate(int slot) { return {Kind::Rotate, slot, Point()}; }
    static GameMove tap(Point cell) { return {Kind::Tap, -1, cell}; }
    static GameMove acceptRobot(Point cell) { return {Kind::AcceptRobot, -1, cell}; }
    static GameMove denyRobot() { return {Kind::DenyRobot, -1, Point()}; }

    bool operator==(const GameMove&) const = default;
};
