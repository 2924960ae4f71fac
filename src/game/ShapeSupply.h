#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/RandomStream.h"
#include "game/ShapeModel.h"

// Makes the random shapes of the tray. Each step is a pure function of its draws so that the
// chances, the turning and the colouring can be checked one by one; `randomShape` strings them
// together with draws from the rules' random stream.
class ShapeSupply {
  public:
    enum class Kind { Single, BarOfTwo, BarOfThree, CornerOfThree };

    // A box of 0/1 cells, row-major, before colours are given.
    struct Pattern {
        int rows = 0;
        int columns = 0;
        std::vector<int> cells;

        bool operator==(const Pattern&) const = default;
    };

    // `first` is a draw from 1 to 100; `second`, from 0 to 100, only counts when first >= 90.
    static Kind kindForDraws(int first, int second);
    static Pattern patternFor(Kind kind);
    // Quarter turns clockwise as seen on screen: (r, c) of an R x C box moves to (c, R - 1 - r).
    static Pattern turnedClockwise(const Pattern& pattern, int turns);
    // Gives colours in row-major order so that no two neighbouring blocks share one; a bar of
    // three gets equal ends, a corner equal ends around a different corner block.
    static ShapeModel colourPattern(const Pattern& pattern, const std::function<int()>& drawColour,
                                    const std::function<int(int)>& centerPartForColour);

    // `centerParts` holds the part chosen for each colour, by colour code.
    static ShapeModel randomShape(RandomStream& random, const std::array<int, 5>& centerParts);
};
