#include "game/MovePlanner.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "app/Utils.h"
#include "game/RulesMoves.h"

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 6;
constexpr int kCells = kRows * kColumns;
constexpr int kMinColorChain = 3;
constexpr std::size_t kRandomRobotChain = 10;
// Room for a kind of shape counts up to this many places; more room is worth no more.
constexpr int kEnoughPlacements = 8;
// Drops looked at two moves deep: the best ten by the board they leave (twelve or more score no
// better over a few hundred games and cost more), and of those only the ones within this margin
// of the best (the others seldom win and cost as much).
constexpr std::size_t kLookAhead = 10;
constexpr double kLookAheadMargin = 20;

// A copy of the board to try moves on: colour code and super flag per cell index.
struct Sketch {
    std::array<int, kCells> colour{};
    std::array<bool, kCells> super{};

    bool empty(int index) const { return colour[index] == 0; }
    bool plain(int index) const { return colour[index] != 0 && !super[index]; }
};

// One connected group of cells, by cell index.
struct Group {
    std::array<int, kCells> cells{};
    int size = 0;
};

Sketch sketchOf(const GamePlayController& controller) {
    Sketch sketch;
    const std::size_t count = std::min<std::size_t>(
        kCells, std::min(controller.boardColors.size(), controller.superFlags.size()));
    for (std::size_t i = 0; i < count; ++i) {
        sketch.colour[i] = controller.boardColors[i];
        sketch.super[i] = controller.superFlags[i];
    }
    return sketch;
}

int indexOf(Point cell) {
    return static_cast<int>(cell.x) * kColumns + static_cast<int>(cell.y);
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

// Cells joined to `start` through neighbours that `member` accepts (start included).
template <typename Member>
Group flood(int start, std::array<bool, kCells>& seen, Member member) {
    Group group;
    group.cells[group.size++] = start;
    seen[start] = true;
    for (int next = 0; next < group.size; ++next) {
        forNeighbours(group.cells[next], [&](int neighbour) {
            if (!seen[neighbour] && member(neighbour)) {
                seen[neighbour] = true;
                group.cells[group.size++] = neighbour;
            }
        });
    }
    return group;
}

// The largest colour chain (the first of equal ones, by cell index); false when there is none.
bool largestColourChain(const Sketch& sketch, Group& largest) {
    largest.size = 0;
    std::array<bool, kCells> seen{};
    for (int i = 0; i < kCells; ++i) {
        if (seen[i] || !sketch.plain(i)) {
            continue;
        }
        const int colour = sketch.colour[i];
        Group group = flood(
            i, seen, [&](int cell) { return sketch.plain(cell) && sketch.colour[cell] == colour; });
        if (group.size >= kMinColorChain && group.size > largest.size) {
            largest = group;
        }
    }
    return largest.size > 0;
}

// Super-chain label per cell (-1 for others) and each label's size.
struct SuperMap {
    std::array<int, kCells> label{};
    std::array<int, kCells> sizes{};
    int chains = 0;
    int largest = 0;
    int total = 0;
};

SuperMap superMapOf(const Sketch& sketch) {
    SuperMap map;
    map.label.fill(-1);
    std::array<bool, kCells> seen{};
    for (int i = 0; i < kCells; ++i) {
        if (seen[i] || !sketch.super[i] || sketch.empty(i)) {
            continue;
        }
        Group group =
            flood(i, seen, [&](int cell) { return sketch.super[cell] && !sketch.empty(cell); });
        for (int k = 0; k < group.size; ++k) {
            map.label[group.cells[k]] = map.chains;
        }
        map.sizes[static_cast<std::size_t>(map.chains++)] = group.size;
        map.largest = std::max(map.largest, group.size);
        map.total += group.size;
    }
    return map;
}

bool fits(const Sketch& sketch, const ShapeModel& shape, int row, int column) {
    if (row < 0 || column < 0 || row + shape.rows > kRows || column + shape.columns > kColumns) {
        return false;
    }
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            const int entry = r * shape.columns + c;
            const auto k = static_cast<std::size_t>(entry);
            if (k < shape.blocks.size() && shape.blocks[k].colorCode != 0 &&
                !sketch.empty((row + r) * kColumns + column + c)) {
                return false;
            }
        }
    }
    return true;
}

// Cells where the shape fits, counted up to `enough`.
int placements(const Sketch& sketch, const ShapeModel& shape, int enough) {
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            count += fits(sketch, shape, row, column) ? 1 : 0;
            if (count >= enough) {
                return count;
            }
        }
    }
    return count;
}

void place(Sketch& sketch, const ShapeModel& shape, int row, int column) {
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            const int entry = r * shape.columns + c;
            const BlockModel& block = shape.blocks[static_cast<std::size_t>(entry)];
            if (block.colorCode != 0) {
                const int index = (row + r) * kColumns + column + c;
                sketch.colour[index] = block.colorCode;
                sketch.super[index] = block.isSuper;
            }
        }
    }
}

void mergeAt(Sketch& sketch, const Group& chain, int tapped) {
    const int colour = sketch.colour[tapped];
    for (int k = 0; k < chain.size; ++k) {
        sketch.colour[chain.cells[k]] = 0;
        sketch.super[chain.cells[k]] = false;
    }
    sketch.colour[tapped] = colour;
    sketch.super[tapped] = true;
}

int boardEdges(int index) {
    const int row = index / kColumns;
    const int column = index % kColumns;
    return (row == 0) + (row == kRows - 1) + (column == 0) + (column == kColumns - 1);
}

// Where a merge should leave its super block, judged quickly: next to the largest super chains
// (the new block joins them all), else against the edges, away from the open space.
int quickMergeCell(const Sketch& sketch, const Group& chain) {
    const SuperMap supers = superMapOf(sketch);
    int best = chain.cells[0];
    int bestValue = -1000000;
    for (int k = 0; k < chain.size; ++k) {
        const int cell = chain.cells[k];
        std::array<int, 4> joined{-1, -1, -1, -1};
        int joinedCount = 0;
        int joinedSize = 0;
        int open = 0;
        forNeighbours(cell, [&](int neighbour) {
            const int label = supers.label[neighbour];
            if (label >= 0 && std::find(joined.begin(), joined.end(), label) == joined.end()) {
                joined[static_cast<std::size_t>(joinedCount++)] = label;
                joinedSize += supers.sizes[static_cast<std::size_t>(label)];
            }
            open += sketch.empty(neighbour) ? 1 : 0;
        });
        const int value = 100 * joinedSize + 8 * boardEdges(cell) - 3 * open;
        if (value > bestValue) {
            bestValue = value;
            best = cell;
        }
    }
    return best;
}

// Merges every colour chain on the sketch, largest first, as the greedy player would.
void mergeAll(Sketch& sketch) {
    for (int round = 0; round < kCells; ++round) {
        Group largest;
        if (!largestColourChain(sketch, largest)) {
            return;
        }
        mergeAt(sketch, largest, quickMergeCell(sketch, largest));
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

// How promising a board is for the greedy player, holding `tray` and `torches`.
double boardValue(const Sketch& sketch, const std::vector<const ShapeModel*>& tray, int torches) {
    double value = 0;
    const SuperMap supers = superMapOf(sketch);
    value += 50.0 * supers.largest - 10.0 * (supers.total - supers.largest);

    int empties = 0;
    int isolatedEmpties = 0;
    int pairs = 0;
    int dead = 0;
    for (int i = 0; i < kCells; ++i) {
        int open = 0;
        int same = 0;
        forNeighbours(i, [&](int n) {
            open += sketch.empty(n) ? 1 : 0;
            same += (sketch.plain(i) && sketch.plain(n) && sketch.colour[n] == sketch.colour[i])
                        ? 1
                        : 0;
        });
        if (sketch.empty(i)) {
            ++empties;
            isolatedEmpties += open == 0 ? 1 : 0;
        } else if (sketch.plain(i)) {
            pairs += same;
            dead += (open == 0 && same == 0) ? 1 : 0;
        }
    }
    value += 2.0 * empties - 5.0 * isolatedEmpties + 5.0 * pairs - 12.0 * dead;

    for (const ShapeKind& kind : shapeKinds()) {
        const int count = placements(sketch, kind.shape, kEnoughPlacements);
        value += count == 0 ? -150.0 * kind.chance : 2.0 * kind.chance * count;
    }
    int stuck = 0;
    for (const ShapeModel* shape : tray) {
        if (placements(sketch, *shape, 1) == 0) {
            ++stuck;
        }
    }
    value -= 40.0 * stuck;
    Group unused;
    if (stuck == static_cast<int>(tray.size()) && !tray.empty() &&
        !largestColourChain(sketch, unused)) {
        // Nothing left to do: with a torch block the largest super chain becomes a robot now,
        // which pays off only when it is large; without one the game ends.
        value -= torches > 0 ? 15.0 * std::max(0, 30 - supers.largest) : 5000.0;
    }
    return value;
}

template <typename T>
const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Utils::randInt(0, static_cast<int>(items.size()) - 1))];
}

// The robot move on the largest super chain, or None when no torch block or super block is there.
PlannedMove largestRobot(const GamePlayController& controller, std::size_t atLeast) {
    if (controller.getTouchBlockCounter() <= 0) {
        return PlannedMove::none();
    }
    const ChainSet supers = controller.getAllChainsByTypeOnBoard(true, 1);
    const auto largest =
        std::max_element(supers.begin(), supers.end(),
                         [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
    if (largest == supers.end() || largest->size() < atLeast) {
        return PlannedMove::none();
    }
    return PlannedMove::robot(*largest->begin());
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

PlannedMove MovePlanner::nextMove(const GamePlayController& controller) const {
    return strategy_ == Strategy::Random ? randomMove(controller) : greedyMove(controller);
}

PlannedMove MovePlanner::randomMove(const GamePlayController& controller) {
    if (!controller.colorChains.empty()) {
        const std::vector<Chain> chains(controller.colorChains.begin(),
                                        controller.colorChains.end());
        const Chain& chain = pick(chains);
        return PlannedMove::merge(pick(std::vector<Point>(chain.begin(), chain.end())));
    }
    const std::vector<std::pair<int, Point>> drops = RulesMoves::fittingDrops(controller);
    const PlannedMove robot = largestRobot(controller, drops.empty() ? 1 : kRandomRobotChain);
    if (robot.kind != PlannedMove::Kind::None) {
        return robot;
    }
    if (drops.empty()) {
        return PlannedMove::none();
    }
    const std::pair<int, Point>& drop = pick(drops);
    return PlannedMove::drop(drop.first, drop.second);
}

PlannedMove MovePlanner::greedyMove(const GamePlayController& controller) {
    const Sketch board = sketchOf(controller);
    const std::vector<ShapeModel> tray = controller.getReleasedShapes();
    const int torches = controller.getTouchBlockCounter();

    if (!controller.colorChains.empty()) {
        std::vector<const ShapeModel*> all;
        all.reserve(tray.size());
        for (const ShapeModel& shape : tray) {
            all.push_back(&shape);
        }
        std::array<bool, kCells> seen{};
        PlannedMove best;
        double bestValue = 0;
        for (const Chain& chain : controller.colorChains) {
            const int first = indexOf(*chain.begin());
            const int colour = board.colour[first];
            const Group group = flood(first, seen, [&](int cell) {
                return board.plain(cell) && board.colour[cell] == colour;
            });
            for (Point cell : chain) {
                Sketch trial = board;
                mergeAt(trial, group, indexOf(cell));
                mergeAll(trial);
                const double value = boardValue(trial, all, torches);
                if (best.kind == PlannedMove::Kind::None || value > bestValue) {
                    best = PlannedMove::merge(cell);
                    bestValue = value;
                }
            }
        }
        return best;
    }

    const std::vector<std::pair<int, Point>> drops = RulesMoves::fittingDrops(controller);
    if (drops.empty()) {
        return largestRobot(controller, 1);
    }
    // Every drop is tried with each colour order the shape can be cycled to; when the best one
    // needs a cycle, the cycle is the move. The orders are tried sorted by their colours, not by
    // the cycles they need, so after a cycle the next call ranks the same candidates in the same
    // order and finds the same drop, one cycle closer.
    struct Variant {
        ShapeModel shape;
        int cycles;
    };
    std::vector<std::vector<Variant>> orders(tray.size());
    for (std::size_t slot = 0; slot < tray.size(); ++slot) {
        ShapeModel next = tray[slot];
        for (int cycles = 0; cycles < 4; ++cycles, next = RulesMoves::rotatedColors(next)) {
            if (cycles > 0 && next == tray[slot]) {
                break;
            }
            orders[slot].push_back({next, cycles});
        }
        std::sort(orders[slot].begin(), orders[slot].end(), [](const Variant& a, const Variant& b) {
            return std::lexicographical_compare(
                a.shape.blocks.begin(), a.shape.blocks.end(), b.shape.blocks.begin(),
                b.shape.blocks.end(),
                [](const BlockModel& x, const BlockModel& y) { return x.colorCode < y.colorCode; });
        });
    }
    struct Candidate {
        PlannedMove move;
        Sketch board;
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
            Sketch trial = board;
            place(trial, variant.shape, static_cast<int>(cell.x), static_cast<int>(cell.y));
            mergeAll(trial);
            candidates.push_back(
                {variant.cycles == 0 ? PlannedMove::drop(slot, cell) : PlannedMove::rotate(slot),
                 trial, boardValue(trial, rest, torches)});
        }
    }
    // The most promising drops are looked at once more: how good a board the best next drop of
    // one of the two other shapes leaves.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    const std::size_t deeper = std::min<std::size_t>(candidates.size(), kLookAhead);
    PlannedMove best = candidates.front().move;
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
                        Sketch trial = first.board;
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
