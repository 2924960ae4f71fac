#pragma once

#include <string>

// One finished game in the ranking: its final score, its length in days and the rank letter
// fixed when the entry was made.
struct ScoreModel {
    int score = 0;
    int time = 0;
    std::string rank;

    bool operator==(const ScoreModel&) const = default;
};
