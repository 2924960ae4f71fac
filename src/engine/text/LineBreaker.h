#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Splits a text into lines no wider than a limit, the way the labels lay out text:
//   - "\n" always ends a line;
//   - Latin text breaks at spaces (the spaces at a break are dropped); a word wider than the
//     line on its own is cut between characters;
//   - between two CJK characters a line may break anywhere, except that closing punctuation
//     and small kana ("、。」）！？ー" "っゃゅょ" ...) never start a line and opening brackets
//     ("「『（【" ...) never end one.
// Widths come from `measure` (the width of a piece of UTF-8 text in any unit the limit uses).
// A limit <= 0 breaks only at "\n".
class LineBreaker {
  public:
    using Measure = std::function<float(const std::string& utf8)>;

    static std::vector<std::string> breakLines(const std::string& utf8, float maxWidth,
                                               const Measure& measure);

    static bool isCjk(char32_t c);
    static bool mayNotStartLine(char32_t c);
    static bool mayNotEndLine(char32_t c);
};

}  // namespace engine
