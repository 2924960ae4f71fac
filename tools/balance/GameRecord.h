#pragma once

#include <array>
#include <vector>

// What the balance run keeps of one finished game: the result, the robots by type and how the
// torch-block stock went, day by day.
struct GameRecord {
    int score = 0;
    int days = 0;
    std::array<int, 5> robotsByType{};  // index 1-4 by robot type; 0 unused
    // The stock after each day, day 1 first (the colour cycles, which take no day, are not in).
    std::vector<int> torchStock;

    int robots() const {
        return robotsByType[1] + robotsByType[2] + robotsByType[3] + robotsByType[4];
    }
    // Runs of consecutive days that ended with no torch block, in days, oldest first.
    std::vector<int> drySpells() const {
        std::vector<int> spells;
        int run = 0;
        for (int stock : torchStock) {
            if (stock <= 0) {
                ++run;
            } else if (run > 0) {
                spells.push_back(run);
                run = 0;
            }
        }
        if (run > 0) {
            spells.push_back(run);
        }
        return spells;
    }
};
