#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ShapeModel.h"

// The text forms of an unfinished game: the board text (counters, one line per board row of
// "colour_super" cells, the robot keys) and the tray shapes (ShapeModel::csvString()).
//
// The readers accept exactly what the writers produce and nothing else, so that a damaged or
// foreign value can never yield a board of other than rows x columns cells or a shape larger
// than the board: every line count, field count and number is checked, and nothing is sized
// from the stored text before it has been checked.
class SavedGame {
  public:
    // What a game can reach: a move a second for four months, no move paying more than a
    // million points (the score table's best row pays 139,970), and one torch block for each
    // move and each hundredth day on top of the two a game starts with.
    static constexpr int kMaxDays = 10'000'000;
    static constexpr int kMaxScore = 1'000'000'000;
    static constexpr long long kMaxPointsPerMove = 1'000'000;

    struct Board {
        int score = 0;
        int stepCounter = 0;
        int touchBlockCounter = 0;
        std::vector<int> colors;
        std::vector<bool> superFlags;
        std::vector<std::string> robots;
    };

    static std::string writeBoard(const Board& board, int columns);
    // Counters outside what a game can reach (see above), negative ones included, are refused.
    static std::optional<Board> readBoard(const std::string& text, int rows, int columns);
    // Centre parts are left 0: the caller gives each block the player's current choice.
    static std::optional<ShapeModel> readShape(const std::string& text, int maxRows,
                                               int maxColumns);
    // A key that the robot production can make: "type_variant" within the production table.
    static bool isRobotKey(const std::string& text);
};
