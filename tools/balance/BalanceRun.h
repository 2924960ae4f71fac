#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "GameRecord.h"
#include "game/MovePlanner.h"

// Plays whole games on the rules alone with one planner strategy: game k is seeded with
// seed + k, so a run repeats exactly. Uses the settings store and player record that are open
// when it runs (the program gives it a temporary store); every game starts from no saved game
// and ends as the game screen ends it.
class BalanceRun {
  public:
    BalanceRun(MovePlanner::Strategy strategy, std::uint32_t seed)
        : strategy_(strategy), seed_(seed) {}

    // Called after every finished game with its number (from 0).
    using Progress = std::function<void(int game, const GameRecord& record)>;

    std::vector<GameRecord> play(int games, const Progress& progress = {}) const;
    GameRecord playOne(int game) const;

    // A game that has not ended after this many moves is stopped and counted as it stands.
    static constexpr int kMoveLimit = 200000;

  private:
    MovePlanner::Strategy strategy_;
    std::uint32_t seed_;
};
