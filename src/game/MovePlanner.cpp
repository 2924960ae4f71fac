#include "game/MovePlanner.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 6;
constexpr int kCells = kRows * kColumns;
constexpr std::size_t kRandomRobotChain = 10;
// Room for a kind of shape counts up to this many places; more room is worth no more.
constexpr int kEnoughPlacements = 8;
// Drops looked at two moves deep: the best ten by the board they leave (twelve or more score no
// better over a few hundred games and cost more), and of those only the ones within this margin
// of the best (the others seldom win and cost as much).
constexpr std::size_t kLookAhead = 10;
constexpr double kLookAheadMargin = 20;

int indexOf(Point cell) {
    return static_cast<int>(cell.x) * kColumns + static_cast<int>(cell.y);
}

// The board of a state alone, to try moves on: copying the tray, the robots, the chains and the
// score table for every trial would cost more than the trial.
GameState boardOf(const GameState& state) {
    GameState board;
    board.boardSize = state.boardSize;
    board.boardColors = state.boardColors;
    board.superFlags = state.superFlags;
    return board;
}

bool isEmpty(const GameState& board, int index) {
    return board.boardColors[static_cast<std::size_t>(index)] == 0;
}

bool isPlain(const GameState& board, int index) {
    return !isEmpty(board, index) && !board.superFlags[static_cast<std::size_t>(index)];
}

template <typename Visit>
void forNeighbours(int index, Visit visit) {
    const int row = index / kColumns;
    const int column = index % kColumns;
    if (column > 0) {
        visit(index - 1);
    }
    if (column < kColumns - 1) {
        visit(index + 1);
    }
    if (row > 0) {
        visit(index - kColumns);
    }
    if (row < kRows - 1) {
        visit(index + kColumns);
    }
}

// The largest colour chain (the first of equal ones, top-left first); false when there is none.
bool largestColourChain(const GameState& board, Chain& largest) {
    largest.clear();
    for (const Chain& chain : board.getAllChainsByTypeOnBoard(false, GameState::kMinColorChain)) {
        if (chain.size() > largest.size()) {
            largest = chain;
        }
    }
    return !largest.empty();
}

// Super-chain label per cell (-1 for others) and each label's size.
struct SuperMap {
    std::array<int, kCells> label{};
    std::array<int, kCells> sizes{};
    int chains = 0;
    int largest = 0;
    int total = 0;
};

SuperMap superMapOf(const GameState& board) {
    SuperMap map;
    map.label.fill(-1);
    for (const Chain& chain : board.getAllChainsByTypeOnBoard(true, 1)) {
        const int size = static_cast<int>(chain.size());
        for (Point cell : chain) {
            map.label[static_cast<std::size_t>(indexOf(cell))] = map.chains;
        }
        map.sizes[static_cast<std::size_t>(map.chains++)] = size;
        map.largest = std::max(map.largest, size);
        map.total += size;
    }
    return map;
}

bool fits(const GameState& board, const ShapeModel& shape, int row, int column) {
    return board.checkIfShapeCanBePlaced(
        shape, Point(static_cast<float>(row), static_cast<float>(column)));
}

// Cells where the shape fits, counted up to `enough`.
int placements(const GameState& board, const ShapeModel& shape, int enough) {
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            count += fits(board, shape, row, column) ? 1 : 0;
            if (count >= enough) {
                return count;
            }
        }
    }
    return count;
}

void place(GameState& board, const ShapeModel& shape, int row, int column) {
    board.updateBoardDataAfterShapePlaced(
        shape, Point(static_cast<float>(row), static_cast<float>(column)));
}

void mergeAt(GameState& board, const Chain& chain, Point tapped) {
    ChainSet colour{chain};
    ChainSet super;
    board.updateBoardDataAfterTapOnBlockPos(tapped, colour, super);
}

int boardEdges(int index) {
    const int row = index / kColumns;
    const int column = index % kColumns;
    return (row == 0) + (row == kRows - 1) + (column == 0) + (column == kColumns - 1);
}

// Where a merge should leave its super block, judged quickly: next to the largest super chains
// (the new block joins them all), else against the edges, away from the open space.
Point quickMergeCell(const GameState& board, const Chain& chain) {
    const SuperMap supers = superMapOf(board);
    Point best = *chain.begin();
    int bestValue = -1000000;
    for (Point point : chain) {
        const int cell = indexOf(point);
        std::array<int, 4> joined{-1, -1, -1, -1};
        int joinedCount = 0;
        int joinedSize = 0;
        int open = 0;
        forNeighbours(cell, [&](int neighbour) {
            const int label = supers.label[static_cast<std::size_t>(neighbour)];
            if (label >= 0 && std::find(joined.begin(), joined.end(), label) == joined.end()) {
                joined[static_cast<std::size_t>(joinedCount++)] = label;
                joinedSize += supers.sizes[static_cast<std::size_t>(label)];
            }
            open += isEmpty(board, neighbour) ? 1 : 0;
        });
        const int value = 100 * joinedSize + 8 * boardEdges(cell) - 3 * open;
        if (value > bestValue) {
            bestValue = value;
            best = point;
        }
    }
    return best;
}

// Merges every colour chain on the board, largest first, as the greedy player would.
void mergeAll(GameState& board) {
    for (int round = 0; round < kCells; ++round) {
        Chain largest;
        if (!largestColourChain(board, largest)) {
            return;
        }
        mergeAt(board, largest, quickMergeCell(board, largest));
    }
}

ShapeModel patternShape(int rows, int columns, const char* cells) {
    ShapeModel shape{rows, columns, {}};
    for (const char* cell = cells; *cell; ++cell) {
        shape.blocks.push_back(BlockModel{*cell == '#' ? 1 : 0, false, false, 0});
    }
    return shape;
}

// Every box the shape supply makes, with the chance that a new shape has it.
struct ShapeKind {
    ShapeModel shape;
    double chance;
};

const std::vector<ShapeKind>& shapeKinds() {
    static const std::vector<ShapeKind> kinds = {
        {patternShape(1, 1, "#"), 0.20},
        {patternShape(1, 2, "##"), 0.69 * 2 / 3},
        {patternShape(2, 1, "##"), 0.69 / 3},
        {patternShape(1, 3, "###"), 0.11 * 0.5 * 2 / 3},
        {patternShape(3, 1, "###"), 0.11 * 0.5 / 3},
        {patternShape(2, 2, ".###"), 0.11 * 0.5 / 3},
        {patternShape(2, 2, "##.#"), 0.11 * 0.5 / 3},
        {patternShape(2, 2, "###."), 0.11 * 0.5 / 3},
    };
    return kinds;
}

double boardValue(const GameState& board, const std::vector<const ShapeModel*>& tray, int torches) {
    double value = 0;
    const SuperMap supers = superMapOf(board);
    value += 50.0 * supers.largest - 10.0 * (supers.total - supers.largest);

    int empties = 0;
    int isolatedEmpties = 0;
    int pairs = 0;
    int dead = 0;
    for (int i = 0; i < kCells; ++i) {
        int open = 0;
        int same = 0;
        forNeighbours(i, [&](int n) {
            open += isEmpty(board, n) ? 1 : 0;
            same += (isPlain(board, i) && isPlain(board, n) &&
                     board.boardColors[static_cast<std::size_t>(n)] ==
                         board.boardColors[static_cast<std::size_t>(i)])
                        ? 1
                        : 0;
        });
        if (isEmpty(board, i)) {
            ++empties;
            isolatedEmpties += open == 0 ? 1 : 0;
        } else if (isPlain(board, i)) {
            pairs += same;
            dead += (open == 0 && same == 0) ? 1 : 0;
        }
    }
    value += 2.0 * empties - 5.0 * isolatedEmpties + 5.0 * pairs - 12.0 * dead;

    for (const ShapeKind& kind : shapeKinds()) {
        const int count = placements(board, kind.shape, kEnoughPlacements);
        value += count == 0 ? -150.0 * kind.chance : 2.0 * kind.chance * count;
    }
    int stuck = 0;
    for (const ShapeModel* shape : tray) {
        if (placements(board, *shape, 1) == 0) {
            ++stuck;
        }
    }
    value -= 40.0 * stuck;
    Chain unused;
    if (stuck == static_cast<int>(tray.size()) && !tray.empty() &&
        !largestColourChain(board, unused)) {
        // Nothing left to do: with a torch block the largest super chain becomes a robot now,
        // which pays off only when it is large; without one the game ends.
        value -= torches > 0 ? 15.0 * std::max(0, 30 - supers.largest) : 5000.0;
    }
    return value;
}

// The robot move on the largest super chain, or None when no torch block or super block is there.
GameMove largestRobot(const GameState& state, std::size_t atLeast) {
    if (state.touchBlockCounter <= 0) {
        return GameMove::none();
    }
    const ChainSet supers = state.getAllChainsByTypeOnBoard(true, 1);
    const auto largest =
        std::max_element(supers.begin(), supers.end(),
                         [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
    if (largest == supers.end() || largest->size() < atLeast) {
        return GameMove::none();
    }
    return GameMove::acceptRobot(*largest->begin());
}

}  // namespace

std::optional<MovePlanner::Strategy> MovePlanner::strategyNamed(const std::string& name) {
    if (name == "random") {
        return Strategy::Random;
    }
    if (name == "greedy") {
        return Strategy::Greedy;
    }
    return std::nullopt;
}

const char* MovePlanner::nameOf(Strategy strategy) {
    return strategy == Strategy::Random ? "random" : "greedy";
}

GameMove MovePlanner::nextMove(const GameState& state) {
    return strategy_ == Strategy::Random ? randomMove(state) : greedyMove(state);
}

GameMove MovePlanner::randomMove(const GameState& state) {
    const auto pick = [this](std::size_t count) {
        return static_cast<std::size_t>(choices_.randInt(0, static_cast<int>(count) - 1));
    };
    if (!state.colorChains.empty()) {
        const std::vector<Chain> chains(state.colorChains.begin(), state.colorChains.end());
        const Chain& chain = chains[pick(chains.size())];
        const std::vector<Point> cells(chain.begin(), chain.end());
        return GameMove::tap(cells[pick(cells.size())]);
    }
    const std::vector<std::pair<int, Point>> drops = state.fittingDrops();
    const GameMove robot = largestRobot(state, drops.empty() ? 1 : kRandomRobotChain);
    if (robot.kind != GameMove::Kind::None) {
        return robot;
    }
    if (drops.empty()) {
        return GameMove::none();
    }
    const std::pair<int, Point>& drop = drops[pick(drops.size())];
    return GameMove::drop(drop.first, drop.second);
}

GameMove MovePlanner::greedyMove(const GameState& state) {
    const GameState board = boardOf(state);
    const std::vector<ShapeModel>& tray = state.releasedShapes;
    const int torches = state.touchBlockCounter;

    if (!state.colorChains.empty()) {
        std::vector<const ShapeModel*> all;
        all.reserve(tray.size());
        for (const ShapeModel& shape : tray) {
            all.push_back(&shape);
        }
        GameMove best;
        double bestValue = 0;
        for (const Chain& chain : state.colorChains) {
            for (Point cell : chain) {
                GameState trial = board;
                mergeAt(trial, chain, cell);
                mergeAll(trial);
                const double value = boardValue(trial, all, torches);
                if (best.kind == GameMove::Kind::None || value > bestValue) {
                    best = GameMove::tap(cell);
                    bestValue = value;
                }
            }
        }
        return best;
    }

    const std::vector<std::pair<int, Point>> drops = state.fittingDrops();
    if (drops.empty()) {
        return largestRobot(state, 1);
    }
    // Every drop is tried with each colour order the shape can be cycled to; when the best one
    // needs a cycle, the cycle is the move. The orders are tried sorted by their colours, not by
    // the cycles they need, so after a cycle the next call ranks the same candidates in the same
    // order and finds the same drop, one cycle closer. Orders of the same colours keep their cycle
    // order (a stable sort: the libraries' plain sorts leave ties in different orders).
    struct Variant {
        ShapeModel shape;
        int cycles;
    };
    std::vector<std::vector<Variant>> orders(tray.size());
    for (std::size_t slot = 0; slot < tray.size(); ++slot) {
        ShapeModel next = tray[slot];
        for (int cycles = 0; cycles < 4; ++cycles, next = GameState::rotatedColors(next)) {
            if (cycles > 0 && next == tray[slot]) {
                break;
            }
            orders[slot].push_back({next, cycles});
        }
        std::stable_sort(
            orders[slot].begin(), orders[slot].end(), [](const Variant& a, const Variant& b) {
                return std::lexicographical_compare(a.shape.blocks.begin(), a.shape.blocks.end(),
                                                    b.shape.blocks.begin(), b.shape.blocks.end(),
                                                    [](const BlockModel& x, const BlockModel& y) {
                                                        return x.colorCode < y.colorCode;
                                                    });
            });
    }
    struct Candidate {
        GameMove move;
        GameState board;
        double value;
    };
    std::vector<Candidate> candidates;
    for (const auto& [slot, cell] : drops) {
        std::vector<const ShapeModel*> rest;
        for (std::size_t other = 0; other < tray.size(); ++other) {
            if (static_cast<int>(other) != slot) {
                rest.push_back(&tray[other]);
            }
        }
        for (const Variant& variant : orders[static_cast<std::size_t>(slot)]) {
            GameState trial = board;
            place(trial, variant.shape, static_cast<int>(cell.x), static_cast<int>(cell.y));
            mergeAll(trial);
            candidates.push_back(
                {variant.cycles == 0 ? GameMove::drop(slot, cell) : GameMove::rotate(slot), trial,
                 boardValue(trial, rest, torches)});
        }
    }
    // The most promising drops are looked at once more: how good a board the best next drop of
    // one of the two other shapes leaves.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    const std::size_t deeper = std::min<std::size_t>(candidates.size(), kLookAhead);
    GameMove best = candidates.front().move;
    double bestValue = candidates.front().value;
    for (std::size_t k = 0; k < deeper; ++k) {
        const Candidate& first = candidates[k];
        if (first.value < candidates.front().value - kLookAheadMargin) {
            break;
        }
        double followUp = -1e18;
        for (std::size_t second = 0; second < tray.size(); ++second) {
            if (static_cast<int>(second) == first.move.slot) {
                continue;
            }
            std::vector<const ShapeModel*> last;
            for (std::size_t other = 0; other < tray.size(); ++other) {
                if (other != second && static_cast<int>(other) != first.move.slot) {
                    last.push_back(&tray[other]);
                }
            }
            for (const Variant& variant : orders[second]) {
                for (int row = 0; row < kRows; ++row) {
                    for (int column = 0; column < kColumns; ++column) {
                        if (!fits(first.board, variant.shape, row, column)) {
                            continue;
                        }
                        GameState trial = first.board;
                        place(trial, variant.shape, row, column);
                        mergeAll(trial);
                        followUp = std::max(followUp, boardValue(trial, last, torches));
                    }
                }
            }
        }
        const double value = followUp > -1e18 ? first.value + followUp : first.value - 1000;
        if (k == 0 || value > bestValue) {
            best = first.move;
            bestValue = value;
        }
    }
    return best;
}
