#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The four stored values of an unfinished game: the board text and the three tray-slot texts.
struct StoredGame {
    std::string board;
    std::array<std::string, 3> slots;

    bool operator==(const StoredGame&) const = default;
};

// The program's move log (--move-log): one line per stored move, the four values as stored with
// "\n" written as "\\n" and "\\" as "\\\\", separated by tabs. A line the program did not finish
// (it was killed while writing) has no line feed yet and is not a move.
class MoveLogReader {
  public:
    static std::vector<StoredGame> read(const std::string& path);
    // Empty when the line does not hold exactly four fields or has a bad escape.
    static std::optional<StoredGame> parseLine(std::string_view line);
    static std::optional<std::string> unescape(std::string_view text);
};
