/*
 * Makes the random shapes of the game in three steps: draw a kind, turn its pattern clockwise,
 * colour its blocks. randomShape() joins the steps and is the one place that touches the random
 * stream; the others work on what they are given, so they can be run with chosen draws. The order
 * and number of draws decide what a seed deals, so adding, dropping or moving one changes later
 * shapes.
 */
#include "game/ShapeSupply.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kColourCount = 4;
constexpr int kMaxRedraws = 64;

// Draws until the colour differs from every neighbour's. A fair source gets there in a draw or
// two; a broken one (a constant, say) would loop for ever, so after many draws the smallest free
// colour is taken.
int drawFreeColour(const std::set<int>& neighbours, const std::function<int()>& drawColour) {
    // Colouring passes in at most two neighbours, left and above, so one of the four colours is
    // always free for the loop further down.
    for (int attempt = 0; attempt < kMaxRedraws; ++attempt) {
        int colour = drawColour();
        if (neighbours.count(colour) == 0) {
            return colour;
        }
    }
    for (int colour = 1; colour <= kColourCount; ++colour) {
        if (neighbours.count(colour) == 0) {
            return colour;
        }
    }
    return 1;
}

}  // namespace

// With first from 1 to 100, 20 values give a single block, 69 (21 to 89) a bar of two and 11 (90
// to 100) three blocks, where an odd second draw means a bar and an even one a corner.
ShapeSupply::Kind ShapeSupply::kindForDraws(int first, int second) {
    if (first <= 20) {
        return Kind::Single;
    }
    if (first < 90) {
        return Kind::BarOfTwo;
    }
    return second % 2 != 0 ? Kind::BarOfThree : Kind::CornerOfThree;
}

ShapeSupply::Pattern ShapeSupply::patternFor(Kind kind) {
    switch (kind) {
        case Kind::Single:
            return {1, 1, {1}};
        case Kind::BarOfTwo:
            return {1, 2, {1, 1}};
        case Kind::BarOfThree:
            return {1, 3, {1, 1, 1}};
        case Kind::CornerOfThree:
            return {2, 2, {0, 1, 1, 1}};
    }
    return {1, 1, {1}};
}

ShapeSupply::Pattern ShapeSupply::turnedClockwise(const Pattern& pattern, int turns) {
    Pattern current = pattern;
    for (int t = 0; t < turns; ++t) {
        Pattern next{current.columns, current.rows, std::vector<int>(current.cells.size(), 0)};
        for (int r = 0; r < current.rows; ++r) {
            for (int c = 0; c < current.columns; ++c) {
                int newRow = c;
                // Position (r, c) goes to (c, rows - 1 - r): the corner's hole at (0, 0) moves to
                // (0, 1), and a 1 x 3 bar becomes 3 x 1.
                int newColumn = current.rows - 1 - r;
                next.cells[newRow * next.columns + newColumn] =
                    current.cells[r * current.columns + c];
            }
        }
        current = std::move(next);
    }
    return current;
}

// Touching blocks get different colours and a shape of these patterns has at most two. A bar of
// three drawing 2 and then 4 becomes 2, 4, 2.
ShapeModel ShapeSupply::colourPattern(const Pattern& pattern,
                                      const std::function<int()>& drawColour,
                                      const std::function<int(int)>& centerPartForColour) {
    ShapeModel shape{pattern.rows, pattern.columns, {}};
    shape.blocks.reserve(pattern.cells.size());
    std::set<int> used;
    for (int r = 0; r < pattern.rows; ++r) {
        for (int c = 0; c < pattern.columns; ++c) {
            if (pattern.cells[r * pattern.columns + c] == 0) {
                // Holes are stored too, which keeps list positions equal to box positions for the
                // look at the block above.
                shape.blocks.push_back(BlockModel{});
                continue;
            }
            std::set<int> neighbours;
            if (c > 0 && shape.blocks.back().colorCode != 0) {
                neighbours.insert(shape.blocks.back().colorCode);
            }
            if (r > 0 && shape.blocks[(r - 1) * pattern.columns + c].colorCode != 0) {
                neighbours.insert(shape.blocks[(r - 1) * pattern.columns + c].colorCode);
            }
            int colour = 0;
            if (used.size() >= 2) {
                auto free = std::find_if(used.begin(), used.end(),
                                         [&](int u) { return neighbours.count(u) == 0; });
                colour = free != used.end() ? *free : 1;
            } else if (used.size() == 1 && neighbours.empty()) {
                colour = *used.begin();
            } else {
                colour = drawFreeColour(neighbours, drawColour);
            }
            shape.blocks.push_back(BlockModel{colour, false, false, centerPartForColour(colour)});
            used.insert(colour);
        }
    }
    return shape;
}

ShapeModel ShapeSupply::randomShape(RandomStream& random, const std::array<int, 5>& centerParts) {
    int first = random.randInt(1, 100);
    // Drawn only when kindForDraws() will look at it, so the other kinds use one draw fewer.
    int second = first >= 90 ? random.randInt(0, 100) : 0;
    Pattern pattern = patternFor(kindForDraws(first, second));
    // Cutting off the fraction gives 0, 1 or 2 turns, never 3, as the upper end is excluded.
    int turns = static_cast<int>(random.rand(0.0f, 3.0f));
    return colourPattern(
        turnedClockwise(pattern, turns), [&random] { return random.randInt(1, kColourCount); },
        [&centerParts](int colour) {
            return colour >= 1 && colour <= kColourCount
                       ? centerParts[static_cast<std::size_t>(colour)]
                       : 0;
        });
}
