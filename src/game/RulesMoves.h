#pragma once

#include <utility>
#include <vector>

#include "game/GamePlayController.h"
#include "game/PlannedMove.h"

// Plays moves on a controller with the rules alone, calling it in the order the game screen does
// for a drop, a merge and a robot build, the hundredth-day pay and the saved game included; and
// the game-over test the screen runs after every move. For programs and tests that play without
// a screen. The caller owns the controller; nothing here keeps state.
//
// A move must be legal (as MovePlanner answers it): a drop that fits, a tap on a block of a
// colour chain, a tap on a super block with a torch block in stock.
class RulesMoves {
  public:
    // What one move did, for reports.
    struct Outcome {
        PlannedMove move;
        ShapeModel shape;             // the dropped shape
        int chainSize = 0;            // blocks of the merged or spent chain
        bool longChainBonus = false;  // a merge of 12 or more paid a torch block
        bool hundredthDay = false;    // the move reached a multiple of 100 days
        int robotType = 0;
        int robotVariant = 0;
    };

    static Outcome play(GamePlayController& controller, const PlannedMove& move);
    static Outcome drop(GamePlayController& controller, int slot, Point cell);
    static Outcome merge(GamePlayController& controller, Point tapped);
    static Outcome buildRobot(GamePlayController& controller, Point tapped);
    // The colour cycle of a tray shape: not a move, so no day passes; the game is saved.
    static Outcome rotateColors(GamePlayController& controller, int slot);

    // A shape's colours moved one step along the serpentine path of its box (rows from the top,
    // even rows left to right, odd rows right to left): the last block comes first, every other
    // block one place later; holes stay holes. A bar a, b, c becomes c, a, b.
    static ShapeModel rotatedColors(const ShapeModel& shape);

    // Every (slot, cell) where a tray shape fits, slots in order, cells row by row.
    static std::vector<std::pair<int, Point>> fittingDrops(const GamePlayController& controller);

    // The screen's test after a move: no tray shape fits, no colour chain waits, and the torch
    // block (offered only while the stock is above 0) finds no super block.
    static bool isGameOver(const GamePlayController& controller);

    // What the screen does when the test is true: the player record counts the game and ranks
    // the score, and the saved game is deleted.
    static void finishGame(const GamePlayController& controller);

  private:
    static bool payHundredthDay(GamePlayController& controller);
};
