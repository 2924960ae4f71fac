/*
 * Carries out the steps of a move: fitting and writing a shape, finding and removing groups of
 * touching blocks, scoring, drawing shapes and robots, and testing for the end. The board is two
 * parallel arrays in row order, colours (0 for empty) and super flags, which must be kept in step.
 * Groups come from one flood fill, findChainableNeighbor(), started from the cells of a shape's
 * box or from the whole board. The members colorChains and superChains are caches: writing to the
 * board does not refresh them, so the getters without arguments must run again before anything
 * relies on them.
 */
#include "game/GameState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/BoardIndex.h"
#include "game/ShapeSupply.h"

// The random stream, score table and centre parts are kept, so the tray uses the parts already
// set.
void GameState::startNewGame() {
    score = 0;
    touchBlockCounter = kNewGameTorchBlocks;
    stepCounter = 0;
    releasedRobots.clear();
    const std::size_t cells = static_cast<std::size_t>(rows()) * columns();
    boardColors.assign(cells, 0);
    superFlags.assign(cells, false);
    releasedShapes = spawnRandomShapes(kTraySize);
    // On the empty board this finds nothing and so clears the chains of the game before.
    getColorChains();
}

int GameState::cellIndex(Point p) const {
    return BoardIndex::indexOf(p, boardSize);
}

bool GameState::isOnBoard(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < boardSize.x && p.y < boardSize.y;
}

int GameState::colorBlock(Point p) const {
    return boardColors[cellIndex(p)];
}

bool GameState::isSuperBlock(Point p) const {
    return superFlags[cellIndex(p)];
}

// Both arrays are reset: a flag left on an empty cell would still let a torch fit there and would
// link it to neighbouring super blocks.
void GameState::emptyCell(Point p) {
    boardColors[cellIndex(p)] = 0;
    superFlags[cellIndex(p)] = false;
}

// Lists the box row by row, the order of shape.blocks, so entry k is the cell of block k. On 6
// columns a 2 x 2 box at (1, 2) gives 8, 9, 14, 15. Nothing is clipped: a box reaching past the
// last column would run on into the next row, so test the fit first.
std::vector<int> GameState::getArrIndexesOnBoard(const ShapeModel& shape, Point pos) const {
    std::vector<int> indexes;
    indexes.reserve(static_cast<std::size_t>(std::max(0, shape.rows * shape.columns)));
    int x = static_cast<int>(pos.x);
    int y = static_cast<int>(pos.y);
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c) {
            indexes.push_back((x + r) * columns() + (y + c));
        }
    }
    return indexes;
}

std::vector<Point> GameState::getCoordinateOnBoard(const ShapeModel& shape, Point pos) const {
    std::vector<Point> points;
    for (int index : getArrIndexesOnBoard(shape, pos)) {
        points.push_back(BoardIndex::pointOf(index, boardSize));
    }
    return points;
}

bool GameState::checkIfShapeCanBePlaced(const ShapeModel& shape, Point pos) const {
    float lastRow = pos.x + static_cast<float>(shape.rows) - 1;
    float lastColumn = pos.y + static_cast<float>(shape.columns) - 1;
    // The whole box must lie on the board, holes included.
    if (!(isOnBoard(pos) && lastRow < boardSize.x && lastColumn < boardSize.y && lastRow >= 0 &&
          lastColumn >= 0)) {
        return false;
    }
    // The covered cells as getArrIndexesOnBoard lists them, walked in place: the planner and
    // the game-over test ask this for every cell of the board.
    const int first = static_cast<int>(pos.x) * columns() + static_cast<int>(pos.y);
    // A lone torch turns the rule round: it needs a super block under it, where other shapes need
    // empty cells.
    if (shape.blocks.size() == 1 && shape.blocks[0].isTorch) {
        return shape.rows * shape.columns > 0 && superFlags[first];
    }
    // k counts blocks in step with the cells. Holes may lie over occupied cells, and a position
    // past the end of the block list counts as a hole.
    std::size_t k = 0;
    for (int r = 0; r < shape.rows; ++r) {
        for (int c = 0; c < shape.columns; ++c, ++k) {
            if (k < shape.blocks.size() && shape.blocks[k].colorCode != 0 &&
                boardColors[first + r * columns() + c] != 0) {
                return false;
            }
        }
    }
    return true;
}

void GameState::updateBoardDataAfterShapePlaced(const ShapeModel& shape, Point pos) {
    std::vector<int> indexes = getArrIndexesOnBoard(shape, pos);
    std::size_t count = std::min(indexes.size(), shape.blocks.size());
    for (std::size_t k = 0; k < count; ++k) {
        const BlockModel& block = shape.blocks[k];
        if (block.colorCode == 0) {
            continue;
        }
        // Adding equals setting only while the cell holds 0, which checkIfShapeCanBePlaced()
        // ensures for the coloured blocks of an ordinary shape. Placing without that test would
        // mix two colour codes.
        boardColors[indexes[k]] += block.colorCode;
        superFlags[indexes[k]] = block.isSuper;
    }
}

// Super blocks link whatever their colours; plain blocks need the same colour. Two empty cells
// would also count as equal in colour mode, so callers start from an occupied cell.
bool GameState::chainablePoints(Point from, Point to, const std::set<Point>& visited,
                                bool superMode) const {
    if (visited.count(to) != 0) {
        return false;
    }
    if (superMode) {
        return isSuperBlock(from) && isSuperBlock(to);
    }
    return colorBlock(from) == colorBlock(to) && !isSuperBlock(from) && !isSuperBlock(to);
}

// Recursive fill over the four side neighbours. A cell is marked visited before the call goes on
// from it, which stops two neighbours from calling each other forever and limits the depth to the
// number of board cells.
void GameState::findChainableNeighbor(Point p, std::set<Point>& visited, Chain& chain,
                                      bool superMode) const {
    const Point neighbours[] = {Point(p.x, p.y - 1), Point(p.x, p.y + 1), Point(p.x - 1, p.y),
                                Point(p.x + 1, p.y)};
    for (Point n : neighbours) {
        if (isOnBoard(n) && chainablePoints(p, n, visited, superMode)) {
            chain.insert(n);
            visited.insert(n);
            findChainableNeighbor(n, visited, chain, superMode);
        }
    }
}

// Cells under holes of the box are starting points too. The shared visited set means that two box
// cells in one group yield that group once. In colour mode a super block links to nothing, so it
// stays a group of one and falls below the minimum of 3.
ChainSet GameState::getChains(const ShapeModel& shape, Point pos, bool superMode,
                              int minSize) const {
    std::set<Point> visited;
    ChainSet result;
    for (int index : getArrIndexesOnBoard(shape, pos)) {
        Point cell = BoardIndex::pointOf(index, boardSize);
        if (!isOnBoard(cell) || colorBlock(cell) == 0 || visited.count(cell) != 0) {
            continue;
        }
        addChainFrom(cell, visited, superMode, minSize, result);
    }
    return result;
}

// The cells stay in visited even when the group is too small to keep, so the caller does not grow
// it again from another of its cells.
void GameState::addChainFrom(Point start, std::set<Point>& visited, bool superMode, int minSize,
                             ChainSet& chains) const {
    visited.insert(start);
    Chain chain{start};
    findChainableNeighbor(start, visited, chain, superMode);
    if (static_cast<int>(chain.size()) >= minSize) {
        chains.insert(std::move(chain));
    }
}

ChainSet GameState::getColorChains(const ShapeModel& shape, Point pos) const {
    return getChains(shape, pos, false, 3);
}

ChainSet GameState::getSuperChains(const ShapeModel& shape, Point pos) const {
    return getChains(shape, pos, true, 1);
}

ChainSet GameState::getAllChainsByTypeOnBoard(bool superMode, int minSize) const {
    std::set<Point> visited;
    ChainSet result;
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) {
            Point cell(static_cast<float>(row), static_cast<float>(column));
            // The flag test matters in super mode, where the minimum is 1: without it each plain
            // block would be listed as a super chain of its own.
            if (colorBlock(cell) == 0 || isSuperBlock(cell) != superMode ||
                visited.count(cell) != 0) {
                continue;
            }
            addChainFrom(cell, visited, superMode, minSize, result);
        }
    }
    return result;
}

// Refreshes the cache and returns a copy, so a caller may edit the result without touching
// colorChains. The overload that takes a shape leaves the cache alone.
ChainSet GameState::getColorChains() {
    colorChains = getAllChainsByTypeOnBoard(false, 3);
    return colorChains;
}

ChainSet GameState::getSuperChains() {
    superChains = getAllChainsByTypeOnBoard(true, 1);
    return superChains;
}

// Touching means one step along a row or a column: (2, 3) touches (2, 4) but not (3, 4). The empty
// visited set leaves only the colour or super rule to decide, and p itself may be in the group,
// since a distance of 0 is no match.
bool GameState::isConnected(Point p, const std::set<Point>& group, bool superMode) const {
    for (Point q : group) {
        bool neighbour =
            (q.x == p.x && std::abs(q.y - p.y) == 1) || (q.y == p.y && std::abs(q.x - p.x) == 1);
        if (neighbour && chainablePoints(q, p, {}, superMode)) {
            return true;
        }
    }
    return false;
}

// Works on the board as it is after the removal, so update the board first. A chain that lost a
// cell is either replaced by what regrows from one of its other cells or dropped and returned.
// Take (0, 0) to (0, 3) where (0, 3) was removed: the fill from (0, 0) finds three cells, and
// these stand in for the four.
ChainSet GameState::getUnavailableChainsAfterChainsRemoved(const ChainSet& removed,
                                                           ChainSet& chains) const {
    std::set<Point> removedPoints;
    for (const Chain& chain : removed) {
        removedPoints.insert(chain.begin(), chain.end());
    }
    ChainSet unavailable;
    ChainSet replaced;
    ChainSet found;
    for (Point p : removedPoints) {
        for (const Chain& chain : chains) {
            if (chain.count(p) == 0) {
                continue;
            }
            // A chain of 3 that loses a cell cannot keep the minimum, so only longer ones are
            // worth regrowing.
            if (chain.size() > 3) {
                Point first =
                    *std::find_if(chain.begin(), chain.end(), [p](Point q) { return !(q == p); });
                if (colorBlock(first) >= 1) {
                    std::set<Point> visited;
                    Chain rest{first};
                    findChainableNeighbor(first, visited, rest, false);
                    if (rest.size() >= 3) {
                        replaced.insert(chain);
                        found.insert(std::move(rest));
                        continue;
                    }
                }
            }
            unavailable.insert(chain);
        }
    }
    // The edits wait until here because the loops above iterate over this same set.
    chains.insert(found.begin(), found.end());
    for (const Chain& chain : replaced) {
        chains.erase(chain);
    }
    for (const Chain& chain : unavailable) {
        chains.erase(chain);
    }
    return unavailable;
}

// For a plain block the answer comes from the cached colorChains, so it is right only if they were
// found on the present board.
bool GameState::checkIfPosCanBeTapped(Point p) const {
    if (!isOnBoard(p) || isEmptyBlock(p)) {
        return false;
    }
    if (isSuperBlock(p)) {
        return touchBlockCounter > 0;
    }
    return std::any_of(colorChains.begin(), colorChains.end(),
                       [p](const Chain& chain) { return chain.count(p) != 0; });
}

// Tapping a super block clears its whole super chain; tapping a plain one melts its chain into a
// single super block of the same colour on the tapped cell. That cell turns super even if no chain
// in the copy holds it, so ask checkIfPosCanBeTapped() first. Score and torch stock are not
// touched here.
ChainSet GameState::updateBoardDataAfterTapOnBlockPos(Point p, ChainSet& colorChainsCopy,
                                                      ChainSet& superChainsCopy) {
    if (isSuperBlock(p)) {
        return updateBoardDataAfterChainRemoved(p, superChainsCopy);
    }
    // Read before the removal, which sets this cell to 0.
    int color = colorBlock(p);
    ChainSet removed = updateBoardDataAfterChainRemoved(p, colorChainsCopy);
    boardColors[cellIndex(p)] = color;
    superFlags[cellIndex(p)] = true;
    return removed;
}

// Matching chains are copied out first and erased in a second pass, since erasing from the set
// while looping over it would break the loop. A cell in no chain leaves board and set unchanged.
ChainSet GameState::updateBoardDataAfterChainRemoved(Point p, ChainSet& chains) {
    ChainSet removed;
    for (const Chain& chain : chains) {
        if (chain.count(p) != 0) {
            removed.insert(chain);
        }
    }
    for (const Chain& chain : removed) {
        for (Point cell : chain) {
            emptyCell(cell);
        }
        chains.erase(chain);
    }
    return removed;
}

// Looks up the exact size; one that is not in the table adds nothing.
void GameState::increaseScoreByChainCount(int chainSize) {
    auto found = scoreMap.find(chainSize);
    if (found != scoreMap.end()) {
        score = saturatingAdd(score, found->second);
    }
}

int GameState::saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end was passed: the largest int plus 3 stays the largest int.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Tested from the largest bound down, so each test needs only its lower end.
int GameState::robotTypeForChainSize(int chainSize) {
    if (chainSize >= 31) {
        return 4;
    }
    if (chainSize >= 20) {
        return 3;
    }
    if (chainSize >= 10) {
        return 2;
    }
    return 1;
}

int GameState::robotVariantCount(int type) {
    switch (type) {
        case 1:
            return 7;
        case 2:
        case 3:
            return 6;
        case 4:
            return 1;
        default:
            return 0;
    }
}

// Not a mere query: each call draws a variant and records the robot, so call it once per robot
// built. A chain of 15 is type 2, and a drawn variant of 4 is recorded as "2_4".
std::pair<int, int> GameState::willSpawnRobotInfo(int chainSize) {
    int type = robotTypeForChainSize(chainSize);
    int variant = random.randInt(1, robotVariantCount(type));
    releasedRobots.push_back(std::to_string(type) + "_" + std::to_string(variant));
    return {type, variant};
}

std::vector<ShapeModel> GameState::spawnRandomShapes(int count) {
    std::vector<ShapeModel> shapes;
    // A negative count would turn into a huge size in the cast; held at 0, it gives an empty list.
    shapes.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        shapes.push_back(ShapeSupply::randomShape(random, centerParts));
    }
    return shapes;
}

// The slot must be the index of a shape already in the tray, as no range test is made.
void GameState::replaceReleasedShape(const ShapeModel& shape, int slot) {
    releasedShapes[static_cast<std::size_t>(slot)] = shape;
}

bool GameState::increaseStepCounter() {
    int before = stepCounter;
    stepCounter = saturatingAdd(stepCounter, 1);
    // True when the step reaches a new multiple of 100: from 99 to 100 the quotients are 0 and 1,
    // from 100 to 101 both are 1. At the largest int the counter stands still, so no further bonus
    // is reported.
    return before / kDaysPerBonus < stepCounter / kDaysPerBonus;
}

// The limit itself counts: with a limit of 12, a chain of 12 is enough.
bool GameState::hasColorChainGreaterThanLimit(const ChainSet& chains, int limit) const {
    return std::any_of(chains.begin(), chains.end(), [limit](const Chain& chain) {
        return static_cast<int>(chain.size()) >= limit;
    });
}

// One fitting place for one shape is enough to go on; a lone torch fits wherever a super block
// lies. If nothing fits, a waiting colour chain still keeps the game alive, so colorChains must be
// up to date. With no shapes given, the chains alone decide.
bool GameState::doesGameOver(const std::vector<ShapeModel>& shapes) const {
    for (const ShapeModel& shape : shapes) {
        for (int row = 0; row < rows(); ++row) {
            for (int column = 0; column < columns(); ++column) {
                Point cell(static_cast<float>(row), static_cast<float>(column));
                if (checkIfShapeCanBePlaced(shape, cell)) {
                    return false;
                }
            }
        }
    }
    return colorChains.empty();
}
