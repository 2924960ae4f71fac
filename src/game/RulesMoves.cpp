/*
 * Carries out one planned move as a fixed series of controller calls and reports what it did.
 * play() picks the function for the kind of move; drop, merge and robot build each change the
 * board, count one day through payHundredthDay() and save the game last, so that the save holds
 * the finished move. A colour rotation changes the tray and saves, without counting a day. All
 * state lives in the controller and in the player record of AppController, so the order of the
 * calls is what has to be kept.
 */
#include "game/RulesMoves.h"

#include <tuple>

#include "app/AppController.h"

// A move of kind None touches nothing and gives an outcome with its default values.
RulesMoves::Outcome RulesMoves::play(GamePlayController& controller, const PlannedMove& move) {
    switch (move.kind) {
        case PlannedMove::Kind::Drop:
            return drop(controller, move.slot, move.cell);
        case PlannedMove::Kind::Merge:
            return merge(controller, move.cell);
        case PlannedMove::Kind::Robot:
            return buildRobot(controller, move.cell);
        case PlannedMove::Kind::Rotate:
            return rotateColors(controller, move.slot);
        case PlannedMove::Kind::None:
            break;
    }
    return Outcome{};
}

// Counts the day as well as paying for it, so a move must call this exactly once. The torch block
// is paid only when increaseStepCounter() answers true.
bool RulesMoves::payHundredthDay(GamePlayController& controller) {
    if (!controller.increaseStepCounter()) {
        return false;
    }
    controller.torchBlocksCounterChange(1);
    return true;
}

// The shape is copied into the outcome before its slot is refilled. A slot outside the tray makes
// at() throw before the controller has been changed.
RulesMoves::Outcome RulesMoves::drop(GamePlayController& controller, int slot, Point cell) {
    Outcome outcome;
    outcome.move = PlannedMove::drop(slot, cell);
    outcome.shape = controller.getReleasedShapes().at(static_cast<std::size_t>(slot));
    controller.updateBoardDataAfterShapePlaced(outcome.shape, cell);
    controller.getCoordinateOnBoard(outcome.shape, cell);
    controller.increaseScoreByValue(GamePlayController::kPointsPerDrop);
    ChainSet joined = controller.getColorChains(outcome.shape, cell);
    // The answer is not used: a long chain joined by a drop pays no torch block here, merge() pays
    // it when the chain is removed.
    controller.hasColorChainGreaterThanLimit(joined, GamePlayController::kLongChain);
    outcome.hundredthDay = payHundredthDay(controller);
    controller.getColorChains();
    // Only the used slot gets a new shape, and this comes before the save so that the stored tray
    // already holds it.
    controller.replaceReleasedShape(controller.spawnRandomShapes(1).front(), slot);
    controller.storeGameProgress();
    return outcome;
}

RulesMoves::Outcome RulesMoves::merge(GamePlayController& controller, Point tapped) {
    Outcome outcome;
    outcome.move = PlannedMove::merge(tapped);
    // Both sets of chains are taken before the board changes, since the update and the later calls
    // for removed chains work from the chains as they stood at the tap.
    ChainSet colour = controller.getColorChains();
    ChainSet super = controller.getSuperChains();
    ChainSet removed = controller.updateBoardDataAfterTapOnBlockPos(tapped, colour, super);
    // The size is that of the first removed chain; it stays 0 when the tap removed nothing.
    outcome.chainSize = removed.empty() ? 0 : static_cast<int>(removed.begin()->size());
    if (controller.hasColorChainGreaterThanLimit(removed, GamePlayController::kLongChain)) {
        // Separate from the hundredth-day pay below: a long chain merged on such a day brings two
        // torch blocks, one from each.
        controller.torchBlocksCounterChange(1);
        outcome.longChainBonus = true;
    }
    controller.getUnavailableChainsAfterChainsRemoved(removed, colour);
    controller.getUnavailableChainsAfterChainsRemoved(removed, super);
    controller.getSuperChains(ShapeModel{1, 1, {BlockModel{1, false, false, 0}}}, tapped);
    outcome.hundredthDay = payHundredthDay(controller);
    controller.torchBlocksCounterChange(0);
    ChainSet waiting = controller.getColorChains();
    controller.hasColorChainGreaterThanLimit(waiting, GamePlayController::kLongChain);
    controller.storeGameProgress();
    return outcome;
}

// Follows merge() up to the removal, then scores by the chain's size, lets that size decide the
// robot's type and variant, and unlocks it in the player record, which lies outside the
// controller.
RulesMoves::Outcome RulesMoves::buildRobot(GamePlayController& controller, Point tapped) {
    Outcome outcome;
    outcome.move = PlannedMove::robot(tapped);
    ChainSet colour = controller.getColorChains();
    ChainSet super = controller.getSuperChains();
    ChainSet removed = controller.updateBoardDataAfterTapOnBlockPos(tapped, colour, super);
    outcome.chainSize = removed.empty() ? 0 : static_cast<int>(removed.begin()->size());
    controller.increaseScoreByChainCount(outcome.chainSize);
    std::tie(outcome.robotType, outcome.robotVariant) =
        controller.willSpawnRobotInfo(outcome.chainSize);
    AppController::getInstance()->unlockRobot(outcome.robotType, outcome.robotVariant);
    // The build costs one torch block. On a hundredth day the next call pays one back, so a stock
    // of 1 goes to 0 and returns to 1.
    controller.torchBlocksCounterChange(-1);
    outcome.hundredthDay = payHundredthDay(controller);
    controller.storeGameProgress();
    return outcome;
}

RulesMoves::Outcome RulesMoves::rotateColors(GamePlayController& controller, int slot) {
    Outcome outcome;
    outcome.move = PlannedMove::rotate(slot);
    outcome.shape =
        rotatedColors(controller.getReleasedShapes().at(static_cast<std::size_t>(slot)));
    controller.replaceReleasedShape(outcome.shape, slot);
    controller.storeGameProgress();
    return outcome;
}

// Collects the filled positions in serpentine order, then gives each one the block of the position
// before it. For a 2 x 2 box holding hole, a, b, c the path is 1, 3, 2 and the result is hole, b,
// c, a.
ShapeModel RulesMoves::rotatedColors(const ShapeModel& shape) {
    std::vector<std::size_t> path;
    for (int row = 0; row < shape.rows; ++row) {
        for (int step = 0; step < shape.columns; ++step) {
            const int column = row % 2 == 0 ? step : shape.columns - 1 - step;
            const int index = row * shape.columns + column;
            const auto entry = static_cast<std::size_t>(index);
            if (entry < shape.blocks.size() && shape.blocks[entry].colorCode != 0) {
                path.push_back(entry);
            }
        }
    }
    ShapeModel rotated = shape;
    for (std::size_t k = 0; k < path.size(); ++k) {
        // Reads from the untouched original, so no block is overwritten before it is moved. Adding
        // the path's length before subtracting 1 makes k = 0 wrap to the last block; a box of
        // holes has an empty path and never gets here.
        rotated.blocks[path[k]] = shape.blocks[path[(k + path.size() - 1) % path.size()]];
    }
    return rotated;
}

std::vector<std::pair<int, Point>> RulesMoves::fittingDrops(const GamePlayController& controller) {
    std::vector<std::pair<int, Point>> drops;
    const std::vector<ShapeModel> tray = controller.getReleasedShapes();
    const Point size = controller.getBoardSize();
    for (int slot = 0; slot < static_cast<int>(tray.size()); ++slot) {
        // The board size holds rows in x and columns in y. The counters are floats like the parts
        // of a Point, and whole numbers this small are exact.
        for (float row = 0; row < size.x; ++row) {
            for (float column = 0; column < size.y; ++column) {
                if (controller.checkIfShapeCanBePlaced(tray[slot], Point(row, column))) {
                    drops.emplace_back(slot, Point(row, column));
                }
            }
        }
    }
    return drops;
}

bool RulesMoves::isGameOver(const GamePlayController& controller) {
    // A copy, so the torch block added for the test does not enter the player's tray.
    std::vector<ShapeModel> shapes = controller.getReleasedShapes();
    if (controller.getTouchBlockCounter() > 0) {
        shapes.push_back(ShapeModel::torchBlock());
    }
    return controller.doesGameOver(shapes);
}

void RulesMoves::finishGame(const GamePlayController& controller) {
    AppController* record = AppController::getInstance();
    record->gameOvered();
    record->storeScore(controller.getScore(), controller.getStepCounter());
    // Deleted last, so the saved game stays until its score has been handed to the record.
    GamePlayController::swipeGameProgress();
}
