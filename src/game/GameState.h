#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/BlockModel.h"
#include "game/Chain.h"
#include "game/ChainSet.h"
#include "game/GameMove.h"
#include "game/MoveOutcome.h"
#include "game/Point.h"
#include "game/RandomStream.h"
#include "game/ShapeModel.h"

// The whole of one game as a value: the 6 x 6 board, the three tray shapes, the chains last
// found on the board, the robots built, the score, the torch-block stock, the move counter, the
// score table, the centre parts chosen per colour and the rules' own random stream. Copies are
// independent games that play on exactly as the original would.
//
// `playMove` is the one place where a move is played: every rule of a drop, a colour cycle, a
// merge and a robot runs there, in order, and what changed is returned. The other operations
// are its steps, public because the game screen and the tests ask them one by one; they are
// pure functions of the state and never call out.
//
// Cells are Points (row from the top, column from the left); board accessors take cells on the
// board only. Chain results are returned by value; the chain sets a caller updates are passed by
// reference.
struct GameState {
    static constexpr int kPointsPerDrop = 3;
    static constexpr int kLongChain = 12;
    static constexpr int kMinColorChain = 3;
    static constexpr int kTraySize = 3;
    static constexpr int kNewGameTorchBlocks = 2;
    static constexpr int kDaysPerBonus = 100;
    static constexpr int kColorCount = 4;

    Point boardSize{6, 6};
    std::vector<int> boardColors;
    std::vector<bool> superFlags;
    std::map<int, int> scoreMap;
    std::vector<std::string> releasedRobots;
    std::vector<ShapeModel> releasedShapes;
    ChainSet colorChains;
    ChainSet superChains;
    int score = 0;
    int touchBlockCounter = kNewGameTorchBlocks;
    int stepCounter = 0;
    // The centre part the player has chosen for each colour (index 1 to 4), given to new blocks.
    std::array<int, kColorCount + 1> centerParts{};
    RandomStream random{0u};

    // A new game: the counters at their start, 36 empty cells and three new shapes.
    void startNewGame();

    MoveOutcome playMove(const GameMove& move);
    // The test after every move: no tray shape fits, no colour chain waits, and the torch block
    // (offered only while the stock is above 0) finds no super block.
    bool isGameOver() const;
    // Every (slot, cell) where a tray shape fits, slots in order, cells row by row.
    std::vector<std::pair<int, Point>> fittingDrops() const;
    // A shape's colours moved one step along the serpentine path of its box (rows from the top,
    // even rows left to right, odd rows right to left): the last block comes first, every other
    // block one place later; holes stay holes. A bar a, b, c becomes c, a, b.
    static ShapeModel rotatedColors(const ShapeModel& shape);

    Point getBoardSize() const { return boardSize; }
    void increaseScoreByValue(int value) { score = saturatingAdd(score, value); }
    int colorBlock(Point p) const;
    bool isEmptyBlock(Point p) const { return colorBlock(p) == 0; }
    bool isSuperBlock(Point p) const;
    bool isOnBoard(Point p) const;

    // Placing shapes: `pos` is the board cell under the top-left position of the shape's box.
    std::vector<int> getArrIndexesOnBoard(const ShapeModel& shape, Point pos) const;
    std::vector<Point> getCoordinateOnBoard(const ShapeModel& shape, Point pos) const;
    bool checkIfShapeCanBePlaced(const ShapeModel& shape, Point pos) const;
    void updateBoardDataAfterShapePlaced(const ShapeModel& shape, Point pos);

    // Chains: colour chains are 3 or more touching plain blocks of one colour; super chains are
    // touching super blocks of any colours, one alone included.
    bool chainablePoints(Point from, Point to, const std::set<Point>& visited,
                         bool superMode) const;
    void findChainableNeighbor(Point p, std::set<Point>& visited, Chain& chain,
                               bool superMode) const;
    ChainSet getChains(const ShapeModel& shape, Point pos, bool superMode, int minSize) const;
    ChainSet getColorChains(const ShapeModel& shape, Point pos) const;
    ChainSet getSuperChains(const ShapeModel& shape, Point pos) const;
    ChainSet getAllChainsByTypeOnBoard(bool superMode, int minSize) const;
    ChainSet getColorChains();
    ChainSet getSuperChains();
    bool isConnected(Point p, const std::set<Point>& group, bool superMode) const;
    ChainSet getUnavailableChainsAfterChainsRemoved(const ChainSet& removed,
                                                    ChainSet& chains) const;

    // Taps, merges and robots.
    bool checkIfPosCanBeTapped(Point p) const;
    ChainSet updateBoardDataAfterTapOnBlockPos(Point p, ChainSet& colorChainsCopy,
                                               ChainSet& superChainsCopy);
    ChainSet updateBoardDataAfterChainRemoved(Point p, ChainSet& chains);
    void increaseScoreByChainCount(int chainSize);
    std::pair<int, int> willSpawnRobotInfo(int chainSize);
    std::vector<std::string> getReleasedRobots() const { return releasedRobots; }
    // Robot production: type 1 for 1-9 blocks, 2 for 10-19, 3 for 20-30, 4 for 31 or more.
    static int robotTypeForChainSize(int chainSize);
    // Variants of a type: 7, 6, 6 and 1; 0 for a type that is not produced.
    static int robotVariantCount(int type);

    // The tray.
    std::vector<ShapeModel> spawnRandomShapes(int count);
    std::vector<ShapeModel> getReleasedShapes() const { return releasedShapes; }
    void replaceReleasedShape(const ShapeModel& shape, int slot);

    // Turn end.
    bool increaseStepCounter();
    void torchBlocksCounterChange(int delta) {
        touchBlockCounter = saturatingAdd(touchBlockCounter, delta);
    }
    // a + b held within the range of int: counters restored from a file may start anywhere.
    static int saturatingAdd(int a, int b);
    bool hasColorChainGreaterThanLimit(const ChainSet& chains, int limit) const;
    bool doesGameOver(const std::vector<ShapeModel>& shapes) const;

  private:
    int rows() const { return static_cast<int>(boardSize.x); }
    int columns() const { return static_cast<int>(boardSize.y); }
    int cellIndex(Point p) const;
    // Grows the chain that starts at an unvisited block and keeps it if it has minSize blocks.
    void addChainFrom(Point start, std::set<Point>& visited, bool superMode, int minSize,
                      ChainSet& chains) const;
    void emptyCell(Point p);
    bool payHundredthDay();
    void dropShape(int slot, Point cell, MoveOutcome& outcome);
    void rotateShape(int slot, MoveOutcome& outcome);
    void tapCell(Point cell, MoveOutcome& outcome);
    void mergeChain(Point cell, MoveOutcome& outcome);
    void buildRobot(Point cell, MoveOutcome& outcome);
    bool isLegal(const GameMove& move) const;
};
