#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "game/BlockModel.h"
#include "game/Chain.h"
#include "game/ChainSet.h"
#include "game/Point.h"
#include "game/ShapeModel.h"

// The rules and the whole state of one game: the 6 x 6 board, the three tray shapes, the chains
// last found on the board, the robots built, the score, the torch-block stock and the move
// counter. The game screen owns one (retained from `create()`, released when the screen leaves
// the stage), asks it and animates what it answers; the controller never calls back, draws
// nothing and keeps no timers.
//
// Cells are Points (row from the top, column from the left); board accessors take cells on the
// board only. Chain results are returned by value; the chain sets a caller updates are passed by
// reference.
class GamePlayController : public engine::Ref {
  public:
    static constexpr int kPointsPerDrop = 3;
    static constexpr int kLongChain = 12;

    static GamePlayController* create();
    bool init();

    ~GamePlayController() override = default;
    virtual int getScore() const { return score; }
    virtual void setScore(int value) { score = value; }
    virtual int getTouchBlockCounter() const { return touchBlockCounter; }
    virtual void setTouchBlockCounter(int value) { touchBlockCounter = value; }
    virtual int getStepCounter() const { return stepCounter; }
    virtual void setStepCounter(int value) { stepCounter = value; }

    Point getBoardSize() const { return boardSize; }
    void increaseScoreByValue(int value) { score = saturatingAdd(score, value); }
    int colorBlock(Point p) const;
    bool isEmptyBlock(Point p) const { return colorBlock(p) == 0; }
    bool isSuperBlock(Point p) const;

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
    std::vector<ShapeModel> spawnRandomShapes(int count) const;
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

    // Saved progress: four string keys, written together in one transaction.
    void storeGameProgress() const;
    void restoreGameProgress();
    static void swipeGameProgress();
    void parseScoreMap();

    Point boardSize{6, 6};
    std::vector<int> boardColors;
    std::vector<bool> superFlags;
    std::map<int, int> scoreMap;
    std::vector<std::string> releasedRobots;
    std::vector<ShapeModel> releasedShapes;
    ChainSet colorChains;
    ChainSet superChains;
    int score = 0;
    int touchBlockCounter = 2;
    int stepCounter = 0;

  protected:
    GamePlayController() = default;

  private:
    int rows() const { return static_cast<int>(boardSize.x); }
    int columns() const { return static_cast<int>(boardSize.y); }
    int cellIndex(Point p) const;
    bool isOnBoard(Point p) const;
    // Grows the chain that starts at an unvisited block and keeps it if it has minSize blocks.
    void addChainFrom(Point start, std::set<Point>& visited, bool superMode, int minSize,
                      ChainSet& chains) const;
    void emptyCell(Point p);
    bool restoreSavedGame();
    void startEmptyBoard();
};
