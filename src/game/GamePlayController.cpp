#include "game/GamePlayController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "game/CSVParse.h"
#include "game/SavedGame.h"
#include "game/ShapeSupply.h"

namespace {

constexpr const char* kBoardKey = "key_saved_board_data";
constexpr const char* kSlotKeys[] = {"key_placing_shape_at_0", "key_placing_shape_at_1",
                                     "key_placing_shape_at_2"};
constexpr int kTraySize = 3;
constexpr int kNewGameTorchBlocks = 2;
constexpr int kDaysPerBonus = 100;

}  // namespace

GamePlayController* GamePlayController::create() {
    auto* controller = new (std::nothrow) GamePlayController();
    if (!controller) {
        return nullptr;
    }
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

bool GamePlayController::init() {
    boardSize = Point(6, 6);
    score = 0;
    touchBlockCounter = kNewGameTorchBlocks;
    stepCounter = 0;
    restoreGameProgress();
    parseScoreMap();
    return true;
}

int GamePlayController::cellIndex(Point p) const {
    return Utils::convertMatrixIndexToVectorIndex(p, boardSize);
}

bool GamePlayController::isOnBoard(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < boardSize.x && p.y < boardSize.y;
}

int GamePlayController::colorBlock(Point p) const {
    return boardColors[cellIndex(p)];
}

bool GamePlayController::isSuperBlock(Point p) const {
    return superFlags[cellIndex(p)];
}

void GamePlayController::emptyCell(Point p) {
    boardColors[cellIndex(p)] = 0;
    superFlags[cellIndex(p)] = false;
}

std::vector<int> GamePlayController::getArrIndexesOnBoard(const ShapeModel& shape,
                                                          Point pos) const {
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

std::vector<Point> GamePlayController::getCoordinateOnBoard(const ShapeModel& shape,
                                                            Point pos) const {
    std::vector<Point> points;
    for (int index : getArrIndexesOnBoard(shape, pos)) {
        points.push_back(Utils::convertVectorIndexToMatrixIndex(index, boardSize));
    }
    return points;
}

bool GamePlayController::checkIfShapeCanBePlaced(const ShapeModel& shape, Point pos) const {
    float lastRow = pos.x + static_cast<float>(shape.rows) - 1;
    float lastColumn = pos.y + static_cast<float>(shape.columns) - 1;
    // The whole box must lie on the board, holes included.
    if (!(isOnBoard(pos) && lastRow < boardSize.x && lastColumn < boardSize.y && lastRow >= 0 &&
          lastColumn >= 0)) {
        return false;
    }
    std::vector<int> indexes = getArrIndexesOnBoard(shape, pos);
    if (shape.blocks.size() == 1 && shape.blocks[0].isTorch) {
        return !indexes.empty() && superFlags[indexes[0]];
    }
    std::size_t count = std::min(indexes.size(), shape.blocks.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (shape.blocks[k].colorCode != 0 && boardColors[indexes[k]] != 0) {
            return false;
        }
    }
    return true;
}

void GamePlayController::updateBoardDataAfterShapePlaced(const ShapeModel& shape, Point pos) {
    std::vector<int> indexes = getArrIndexesOnBoard(shape, pos);
    std::size_t count = std::min(indexes.size(), shape.blocks.size());
    for (std::size_t k = 0; k < count; ++k) {
        const BlockModel& block = shape.blocks[k];
        if (block.colorCode == 0) {
            continue;
        }
        boardColors[indexes[k]] += block.colorCode;
        superFlags[indexes[k]] = block.isSuper;
    }
}

bool GamePlayController::chainablePoints(Point from, Point to, const std::set<Point>& visited,
                                         bool superMode) const {
    if (visited.count(to) != 0) {
        return false;
    }
    if (superMode) {
        return isSuperBlock(from) && isSuperBlock(to);
    }
    return colorBlock(from) == colorBlock(to) && !isSuperBlock(from) && !isSuperBlock(to);
}

void GamePlayController::findChainableNeighbor(Point p, std::set<Point>& visited, Chain& chain,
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

ChainSet GamePlayController::getChains(const ShapeModel& shape, Point pos, bool superMode,
                                       int minSize) const {
    std::set<Point> visited;
    ChainSet result;
    for (int index : getArrIndexesOnBoard(shape, pos)) {
        Point cell = Utils::convertVectorIndexToMatrixIndex(index, boardSize);
        if (!isOnBoard(cell) || colorBlock(cell) == 0 || visited.count(cell) != 0) {
            continue;
        }
        addChainFrom(cell, visited, superMode, minSize, result);
    }
    return result;
}

void GamePlayController::addChainFrom(Point start, std::set<Point>& visited, bool superMode,
                                      int minSize, ChainSet& chains) const {
    visited.insert(start);
    Chain chain{start};
    findChainableNeighbor(start, visited, chain, superMode);
    if (static_cast<int>(chain.size()) >= minSize) {
        chains.insert(std::move(chain));
    }
}

ChainSet GamePlayController::getColorChains(const ShapeModel& shape, Point pos) const {
    return getChains(shape, pos, false, 3);
}

ChainSet GamePlayController::getSuperChains(const ShapeModel& shape, Point pos) const {
    return getChains(shape, pos, true, 1);
}

ChainSet GamePlayController::getAllChainsByTypeOnBoard(bool superMode, int minSize) const {
    std::set<Point> visited;
    ChainSet result;
    for (int row = 0; row < rows(); ++row) {
        for (int column = 0; column < columns(); ++column) {
            Point cell(static_cast<float>(row), static_cast<float>(column));
            if (colorBlock(cell) == 0 || isSuperBlock(cell) != superMode ||
                visited.count(cell) != 0) {
                continue;
            }
            addChainFrom(cell, visited, superMode, minSize, result);
        }
    }
    return result;
}

ChainSet GamePlayController::getColorChains() {
    colorChains = getAllChainsByTypeOnBoard(false, 3);
    return colorChains;
}

ChainSet GamePlayController::getSuperChains() {
    superChains = getAllChainsByTypeOnBoard(true, 1);
    return superChains;
}

bool GamePlayController::isConnected(Point p, const std::set<Point>& group, bool superMode) const {
    for (Point q : group) {
        bool neighbour =
            (q.x == p.x && std::abs(q.y - p.y) == 1) || (q.y == p.y && std::abs(q.x - p.x) == 1);
        if (neighbour && chainablePoints(q, p, {}, superMode)) {
            return true;
        }
    }
    return false;
}

ChainSet GamePlayController::getUnavailableChainsAfterChainsRemoved(const ChainSet& removed,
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
    chains.insert(found.begin(), found.end());
    for (const Chain& chain : replaced) {
        chains.erase(chain);
    }
    for (const Chain& chain : unavailable) {
        chains.erase(chain);
    }
    return unavailable;
}

bool GamePlayController::checkIfPosCanBeTapped(Point p) const {
    if (!isOnBoard(p) || isEmptyBlock(p)) {
        return false;
    }
    if (isSuperBlock(p)) {
        return touchBlockCounter > 0;
    }
    return std::any_of(colorChains.begin(), colorChains.end(),
                       [p](const Chain& chain) { return chain.count(p) != 0; });
}

ChainSet GamePlayController::updateBoardDataAfterTapOnBlockPos(Point p, ChainSet& colorChainsCopy,
                                                               ChainSet& superChainsCopy) {
    if (isSuperBlock(p)) {
        return updateBoardDataAfterChainRemoved(p, superChainsCopy);
    }
    int color = colorBlock(p);
    ChainSet removed = updateBoardDataAfterChainRemoved(p, colorChainsCopy);
    boardColors[cellIndex(p)] = color;
    superFlags[cellIndex(p)] = true;
    return removed;
}

ChainSet GamePlayController::updateBoardDataAfterChainRemoved(Point p, ChainSet& chains) {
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

void GamePlayController::increaseScoreByChainCount(int chainSize) {
    auto found = scoreMap.find(chainSize);
    if (found != scoreMap.end()) {
        score = saturatingAdd(score, found->second);
    }
}

int GamePlayController::saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) {
        return sum;
    }
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int GamePlayController::robotTypeForChainSize(int chainSize) {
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

int GamePlayController::robotVariantCount(int type) {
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

std::pair<int, int> GamePlayController::willSpawnRobotInfo(int chainSize) {
    int type = robotTypeForChainSize(chainSize);
    int variant = Utils::randInt(1, robotVariantCount(type));
    releasedRobots.push_back(std::to_string(type) + "_" + std::to_string(variant));
    return {type, variant};
}

std::vector<ShapeModel> GamePlayController::spawnRandomShapes(int count) const {
    std::vector<ShapeModel> shapes;
    shapes.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        shapes.push_back(ShapeSupply::randomShape());
    }
    return shapes;
}

void GamePlayController::replaceReleasedShape(const ShapeModel& shape, int slot) {
    releasedShapes[static_cast<std::size_t>(slot)] = shape;
}

bool GamePlayController::increaseStepCounter() {
    int before = stepCounter;
    stepCounter = saturatingAdd(stepCounter, 1);
    return before / kDaysPerBonus < stepCounter / kDaysPerBonus;
}

bool GamePlayController::hasColorChainGreaterThanLimit(const ChainSet& chains, int limit) const {
    return std::any_of(chains.begin(), chains.end(), [limit](const Chain& chain) {
        return static_cast<int>(chain.size()) >= limit;
    });
}

bool GamePlayController::doesGameOver(const std::vector<ShapeModel>& shapes) const {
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

void GamePlayController::storeGameProgress() const {
    SavedGame::Board board{score,       stepCounter, touchBlockCounter,
                           boardColors, superFlags,  releasedRobots};
    // One transaction: a crash never leaves the board of one move with the tray of another.
    auto batch = PersistentStoreHelper::batch();
    PersistentStoreHelper::storeString(kBoardKey, SavedGame::writeBoard(board, columns()));
    std::size_t slots = std::min(releasedShapes.size(), static_cast<std::size_t>(kTraySize));
    for (std::size_t slot = 0; slot < slots; ++slot) {
        PersistentStoreHelper::storeString(kSlotKeys[slot], releasedShapes[slot].csvString());
    }
}

void GamePlayController::restoreGameProgress() {
    boardColors.clear();
    superFlags.clear();
    releasedRobots.clear();
    releasedShapes.clear();
    if (!restoreSavedGame()) {
        startEmptyBoard();
    }
    while (releasedShapes.size() < static_cast<std::size_t>(kTraySize)) {
        releasedShapes.push_back(spawnRandomShapes(1).front());
    }
    getColorChains();
}

// The saved game is taken whole or not at all: anything but the four values that
// storeGameProgress() writes starts a new game.
bool GamePlayController::restoreSavedGame() {
    std::string boardText = PersistentStoreHelper::getString(kBoardKey, "");
    if (boardText.empty()) {
        return false;
    }
    std::optional<SavedGame::Board> board = SavedGame::readBoard(boardText, rows(), columns());
    if (!board) {
        return false;
    }
    std::vector<ShapeModel> shapes;
    for (const char* key : kSlotKeys) {
        std::optional<ShapeModel> shape =
            SavedGame::readShape(PersistentStoreHelper::getString(key, ""), rows(), columns());
        if (!shape) {
            return false;
        }
        shapes.push_back(std::move(*shape));
    }
    AppController* record = AppController::getInstance();
    for (ShapeModel& shape : shapes) {
        for (BlockModel& block : shape.blocks) {
            block.centerPart = block.colorCode != 0
                                   ? record->getSelectedCenterPartWithColorCode(block.colorCode)
                                   : 0;
        }
    }
    score = board->score;
    stepCounter = board->stepCounter;
    touchBlockCounter = board->touchBlockCounter;
    boardColors = std::move(board->colors);
    superFlags = std::move(board->superFlags);
    releasedRobots = std::move(board->robots);
    releasedShapes = std::move(shapes);
    return true;
}

void GamePlayController::startEmptyBoard() {
    std::size_t cells = static_cast<std::size_t>(rows()) * columns();
    boardColors.assign(cells, 0);
    superFlags.assign(cells, false);
}

void GamePlayController::swipeGameProgress() {
    auto batch = PersistentStoreHelper::batch();
    PersistentStoreHelper::deleteValueForKey(kBoardKey);
    for (const char* key : kSlotKeys) {
        PersistentStoreHelper::deleteValueForKey(key);
    }
}

void GamePlayController::parseScoreMap() {
    CSVParse parser(",");
    parser.openFile("score.csv");
    scoreMap.clear();
    for (unsigned row = 0; row < parser.table.size(); ++row) {
        scoreMap[std::atoi(parser.getData(row, 0))] = std::atoi(parser.getData(row, 1));
    }
}
