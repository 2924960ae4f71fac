/*
 * Turns a board into text and reads boards and tray shapes back, refusing a text as a whole at the
 * first part that does not fit. A reader first splits the text into lines and fields, then
 * compares the line count with the expected size, and only then reads cells through the small
 * helpers for numbers, colours and flags. Each helper answers with an empty optional or an empty
 * list on bad input, and the readers pass that on as "no game" or "no shape". Nothing here keeps
 * state, and callers supply the board's dimensions.
 */
#include "game/SavedGame.h"

#include <charconv>

#include "game/CSVParse.h"
#include "game/GameState.h"
#include "game/TextPieces.h"

namespace {

// Colours run from 1 to this; 0 is an empty cell or a hole.
constexpr int kHighestColor = 4;

// A decimal int as "%d" writes it: an optional minus sign and digits, nothing else.
std::optional<int> readInt(const std::string& text) {
    if (text.empty() || text == "-" || text[0] == '+') {
        return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: a number too large for an int sets the error, while "12x" reads as 12
    // without one and is caught because reading stopped before the end.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> readColor(const std::string& text) {
    std::optional<int> color = readInt(text);
    if (!color || *color < 0 || *color > kHighestColor) {
        return std::nullopt;
    }
    return color;
}

// Exactly "0" or "1", so that other spellings such as "01" or "true" are refused.
std::optional<bool> readFlag(const std::string& text) {
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    return std::nullopt;
}

// Judges the counters together, not just one by one: with 0 days the score must be 0. With two
// torch blocks at the start and one more each hundredth day, 250 days allow at most 2 + 250 + 2 =
// 254.
bool reachable(int score, int days, int torchBlocks) {
    if (days < 0 || days > SavedGame::kMaxDays || score < 0 || score > SavedGame::kMaxScore ||
        torchBlocks < 0) {
        return false;
    }
    // The points limit is a long long, so the product, at most 10,000,000 x 1,000,000, does not
    // overflow. The range checks above must come first, as they also keep the torch-block sum
    // within an int.
    return score <= days * SavedGame::kMaxPointsPerMove &&
           torchBlocks <= GameState::kNewGameTorchBlocks + days + days / GameState::kDaysPerBonus;
}

// The underscore-separated parts of a cell field; a trailing underscore is not a part of its own
// for the split at underscores, so it is refused here.
std::vector<std::string> cellParts(const std::string& field) {
    // An empty list fails the callers' test for the number of parts, so no separate error is
    // needed.
    if (field.empty() || field.back() == '_') {
        return {};
    }
    std::vector<std::string> pieces;
    return TextPieces::split(field, '_', pieces);
}

// The lines of a text that ends with a line feed, as rows of fields; nothing when it does not.
std::optional<CSVParse> readLines(const std::string& text) {
    // A text cut off in its last line lacks the final line feed and is refused here, before a
    // shortened number could pass as a whole one.
    if (text.empty() || text.back() != '\n') {
        return std::nullopt;
    }
    CSVParse parser(",");
    parser.parseString(text, "\n");
    return parser;
}

}  // namespace

// Needs columns above 0, a flag for each colour and a number of cells that is a multiple of
// columns; otherwise the robot keys would run on in the last board line. With 6 columns, cell 5
// ends the first line. Without robots the last line is empty but still written.
std::string SavedGame::writeBoard(const Board& board, int columns) {
    std::string text = std::to_string(board.score) + "," + std::to_string(board.stepCounter) + "," +
                       std::to_string(board.touchBlockCounter) + "\n";
    for (std::size_t i = 0; i < board.colors.size(); ++i) {
        text += std::to_string(board.colors[i]);
        text += board.superFlags[i] ? "_1" : "_0";
        text += (i + 1) % static_cast<std::size_t>(columns) == 0 ? '\n' : ',';
    }
    text += TextPieces::join(board.robots.begin(), board.robots.end(), ",");
    text += '\n';
    return text;
}

std::optional<SavedGame::Board> SavedGame::readBoard(const std::string& text, int rows,
                                                     int columns) {
    std::optional<CSVParse> lines = readLines(text);
    // One line for the counters, one for each board row and one for the robot keys: 8 lines for 6
    // rows.
    if (!lines || lines->table.size() != static_cast<std::size_t>(rows) + 2) {
        return std::nullopt;
    }
    const auto& table = lines->table;
    if (table[0].size() != 3) {
        return std::nullopt;
    }
    std::optional<int> score = readInt(table[0][0]);
    std::optional<int> steps = readInt(table[0][1]);
    std::optional<int> torches = readInt(table[0][2]);
    if (!score || !steps || !torches || !reachable(*score, *steps, *torches)) {
        return std::nullopt;
    }
    Board board{*score, *steps, *torches, {}, {}, {}};
    board.colors.reserve(static_cast<std::size_t>(rows) * columns);
    for (int row = 1; row <= rows; ++row) {
        if (table[row].size() != static_cast<std::size_t>(columns)) {
            return std::nullopt;
        }
        for (const std::string& field : table[row]) {
            std::vector<std::string> parts = cellParts(field);
            if (parts.size() != 2) {
                return std::nullopt;
            }
            std::optional<int> color = readColor(parts[0]);
            std::optional<bool> super = readFlag(parts[1]);
            // An empty cell cannot be a super block, so "0_1" is refused although each part is
            // valid alone.
            if (!color || !super || (*super && *color == 0)) {
                return std::nullopt;
            }
            board.colors.push_back(*color);
            board.superFlags.push_back(*super);
        }
    }
    for (const std::string& key : table[rows + 1]) {
        if (!isRobotKey(key)) {
            return std::nullopt;
        }
        board.robots.push_back(key);
    }
    return board;
}

// Reads the box size from the first line and holds the rest to it. "1,2\n2_0_1,4_0_0\n" gives a 1
// x 2 bar of colours 2 and 4.
std::optional<ShapeModel> SavedGame::readShape(const std::string& text, int maxRows,
                                               int maxColumns) {
    std::optional<CSVParse> lines = readLines(text);
    if (!lines || lines->table.empty() || lines->table[0].size() != 2) {
        return std::nullopt;
    }
    const auto& table = lines->table;
    std::optional<int> rows = readInt(table[0][0]);
    std::optional<int> columns = readInt(table[0][1]);
    // The limits are tested before the size is used, so the line count and the reserve below work
    // with numbers no larger than the caller's maximum.
    if (!rows || !columns || *rows < 1 || *rows > maxRows || *columns < 1 ||
        *columns > maxColumns || table.size() != static_cast<std::size_t>(*rows) + 1) {
        return std::nullopt;
    }
    ShapeModel shape{*rows, *columns, {}};
    shape.blocks.reserve(static_cast<std::size_t>(*rows) * *columns);
    bool hasBlock = false;
    for (int row = 1; row <= *rows; ++row) {
        if (table[row].size() != static_cast<std::size_t>(*columns)) {
            return std::nullopt;
        }
        for (const std::string& field : table[row]) {
            std::vector<std::string> parts = cellParts(field);
            if (parts.size() != 3) {
                return std::nullopt;
            }
            std::optional<int> color = readColor(parts[0]);
            std::optional<bool> super = readFlag(parts[1]);
            // The third part must be a number for the text to be accepted, but its value is
            // dropped and the block gets 0.
            if (!color || !super || !readInt(parts[2]) || (*super && *color == 0)) {
                return std::nullopt;
            }
            hasBlock = hasBlock || *color != 0;
            shape.blocks.push_back(BlockModel{*color, *super, false, 0});
        }
    }
    // A box of holes only would fit everywhere and never let the game end.
    if (!hasBlock) {
        return std::nullopt;
    }
    return shape;
}

// A leading 0 is refused here because readInt() would take "01" for 1, and one robot could then be
// stored under two keys. The emptiness tests come before the first characters are looked at.
bool SavedGame::isRobotKey(const std::string& text) {
    std::vector<std::string> parts = cellParts(text);
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty() || parts[0][0] == '0' ||
        parts[1][0] == '0' || parts[0][0] == '-' || parts[1][0] == '-') {
        return false;
    }
    std::optional<int> type = readInt(parts[0]);
    std::optional<int> variant = readInt(parts[1]);
    if (!type || !variant) {
        return false;
    }
    return *variant >= 1 && *variant <= GameState::robotVariantCount(*type);
}
