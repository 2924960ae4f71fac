#pragma once

#include <optional>
#include <string>

#include "game/GamePlayController.h"
#include "game/PlannedMove.h"

// Chooses the next move from what a controller holds: its board, its tray, the colour chains it
// last found and its torch-block stock. It only reads the controller; look-ahead runs on copies
// of the board. Every answer is legal for the controller as it stands (a drop that fits, a tap
// on a chain member, a robot only with a torch block and a super block), or None when the
// player can do nothing.
//
// Random: any waiting merge, else a robot when the largest super chain has 10 blocks or nothing
// fits, else a random fitting drop. Draws come from `Utils`, so a seed repeats the games.
//
// Greedy: merges at once, at the cell that best joins the largest super chain; tries every drop
// in every colour order the shape can be cycled to (cycling costs no day) and judges the board
// it leaves, after the merges it starts: room for every kind of shape, blocks of one colour in
// pairs, no dead blocks, the super blocks in one chain. The best drops are judged once more by
// the best drop of another tray shape that could follow. A robot is built only when nothing
// else can be done, so super chains grow as large as the board allows.
class MovePlanner {
  public:
    enum class Strategy { Random, Greedy };

    explicit MovePlanner(Strategy strategy = Strategy::Greedy) : strategy_(strategy) {}

    Strategy strategy() const { return strategy_; }
    PlannedMove nextMove(const GamePlayController& controller) const;

    // "random" or "greedy".
    static std::optional<Strategy> strategyNamed(const std::string& name);
    static const char* nameOf(Strategy strategy);

  private:
    static PlannedMove randomMove(const GamePlayController& controller);
    static PlannedMove greedyMove(const GamePlayController& controller);

    Strategy strategy_;
};
