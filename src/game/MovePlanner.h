#pragma once

#include <optional>
#include <string>

#include "game/GameMove.h"
#include "game/GameState.h"
#include "game/RandomStream.h"

// Chooses the next move from a game state: its board, its tray, the colour chains it last found
// and its torch-block stock. It only reads the state; look-ahead places and merges on copies of
// it with the state's own rules. Every answer is legal for the state as it stands (a drop that
// fits, a tap on a chain member, a robot only with a torch block and a super block), or None
// when the player can do nothing. A robot is answered as AcceptRobot at a cell of its super
// chain: a player taps that cell, then accepts the offer.
//
// Random: any waiting merge, else a robot when the largest super chain has 10 blocks or nothing
// fits, else a random fitting drop. Its draws are the planner's own, never the rules'.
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

    explicit MovePlanner(Strategy strategy = Strategy::Greedy,
                         RandomStream choices = RandomStream::fromSystem())
        : strategy_(strategy), choices_(std::move(choices)) {}

    Strategy strategy() const { return strategy_; }
    GameMove nextMove(const GameState& state);

    // "random" or "greedy".
    static std::optional<Strategy> strategyNamed(const std::string& name);
    static const char* nameOf(Strategy strategy);

  private:
    GameMove randomMove(const GameState& state);
    static GameMove greedyMove(const GameState& state);

    Strategy strategy_;
    RandomStream choices_;
};
