// The move function: every rule of a drop, a colour cycle, a tap and a robot, in the order the
// game has always applied them, on the state alone.

#include <tuple>

#include "game/GameState.h"

// Applies one move to the game state and records what it changed. A move that fails the legality
// check reaches none of the rule steps, so its outcome keeps the default kind, Rejected. The steps
// work on shared state (board, tray, score, torch-block stock and stored colour chains) and fill
// in the same outcome as they go. They index the tray and spend a torch block without checking
// again, so they rely on isLegal having passed.
MoveOutcome GameState::playMove(const GameMove& move) {
    MoveOutcome outcome;
    outcome.move = move;
    if (isLegal(move)) {
        switch (move.kind) {
            case GameMove::Kind::Drop:
                dropShape(move.slot, move.cell, outcome);
                break;
            case GameMove::Kind::Rotate:
                rotateShape(move.slot, outcome);
                break;
            case GameMove::Kind::Tap:
                tapCell(move.cell, outcome);
                break;
            case GameMove::Kind::AcceptRobot:
                buildRobot(move.cell, outcome);
                break;
            case GameMove::Kind::DenyRobot:
                outcome.kind = MoveOutcome::Kind::RobotDenied;
                break;
            case GameMove::Kind::None:
                break;
        }
    }
    // Read last on purpose: the stored chains must be those left by the move, and the game-over
    // test must see the shape that refilled the slot.
    outcome.longChainWaiting = hasColorChainGreaterThanLimit(colorChains, kLongChain);
    outcome.gameOver = isGameOver();
    return outcome;
}

// The order within each condition matters: the slot is range-checked before it indexes the tray,
// and the cell is known to be on the board before isSuperBlock looks at it.
bool GameState::isLegal(const GameMove& move) const {
    const bool slotInTray = move.slot >= 0 && move.slot < static_cast<int>(releasedShapes.size());
    switch (move.kind) {
        case GameMove::Kind::Drop:
            return slotInTray &&
                   checkIfShapeCanBePlaced(releasedShapes[static_cast<std::size_t>(move.slot)],
                                           move.cell);
        case GameMove::Kind::Rotate:
            return slotInTray;
        case GameMove::Kind::Tap:
            return checkIfPosCanBeTapped(move.cell);
        case GameMove::Kind::AcceptRobot:
            return isOnBoard(move.cell) && isSuperBlock(move.cell) && touchBlockCounter > 0;
        case GameMove::Kind::DenyRobot:
            return true;
        case GameMove::Kind::None:
            break;
    }
    return false;
}

// Counts one day. Drops, merges and built robots each call it once; a colour cycle or a robot
// offer does not, so those cost no day.
bool GameState::payHundredthDay() {
    if (!increaseStepCounter()) {
        return false;
    }
    torchBlocksCounterChange(1);
    return true;
}

void GameState::dropShape(int slot, Point cell, MoveOutcome& outcome) {
    const ShapeModel shape = releasedShapes[static_cast<std::size_t>(slot)];
    outcome.kind = MoveOutcome::Kind::Dropped;
    outcome.dropped = shape;
    updateBoardDataAfterShapePlaced(shape, cell);
    for (const Point& covered : getCoordinateOnBoard(shape, cell)) {
        // Row-major index into the shape's box. With the box at (3, 4) and 2 columns, cell (4, 5)
        // gives 1 * 2 + 1 = 3. Entries of colour 0 are holes and are not reported as placed.
        const auto entry =
            static_cast<std::size_t>((covered.x - cell.x) * shape.columns + (covered.y - cell.y));
        if (entry < shape.blocks.size() && shape.blocks[entry].colorCode != 0) {
            outcome.placed.emplace_back(covered, shape.blocks[entry]);
        }
    }
    increaseScoreByValue(kPointsPerDrop);
    outcome.pointsPaid = kPointsPerDrop;
    outcome.joinedChains = getColorChains(shape, cell);
    outcome.longChainJoined = hasColorChainGreaterThanLimit(outcome.joinedChains, kLongChain);
    outcome.hundredthDay = payHundredthDay();
    // Called for the refreshed colorChains, not for its result: playMove and the move planner read
    // the stored set.
    getColorChains();
    outcome.slot = slot;
    outcome.shape = spawnRandomShapes(1).front();
    replaceReleasedShape(outcome.shape, slot);
}

void GameState::rotateShape(int slot, MoveOutcome& outcome) {
    outcome.kind = MoveOutcome::Kind::Rotated;
    outcome.slot = slot;
    outcome.shape = rotatedColors(releasedShapes[static_cast<std::size_t>(slot)]);
    replaceReleasedShape(outcome.shape, slot);
}

void GameState::tapCell(Point cell, MoveOutcome& outcome) {
    if (!isSuperBlock(cell)) {
        mergeChain(cell, outcome);
        return;
    }
    // A one-cell shape of the tapped block's colour limits the search to super chains through this
    // cell. Nothing is spent here; the robot is built only by a later AcceptRobot move.
    const ShapeModel single{1, 1, {BlockModel{colorBlock(cell), true, false, 0}}};
    const ChainSet chains = getSuperChains(single, cell);
    if (!chains.empty()) {
        outcome.kind = MoveOutcome::Kind::RobotOffered;
        outcome.offeredChain = *chains.begin();
    }
}

void GameState::mergeChain(Point cell, MoveOutcome& outcome) {
    ChainSet colour = getColorChains();
    ChainSet super = getSuperChains();
    outcome.removedChains = updateBoardDataAfterTapOnBlockPos(cell, colour, super);
    outcome.kind = MoveOutcome::Kind::Merged;
    // This bonus is separate from the hundredth-day one below, so a long merge on a hundredth day
    // adds two torch blocks.
    if (hasColorChainGreaterThanLimit(outcome.removedChains, kLongChain)) {
        torchBlocksCounterChange(1);
        outcome.longChainBonus = true;
    }
    outcome.unavailableChains =
        getUnavailableChainsAfterChainsRemoved(outcome.removedChains, colour);
    outcome.hundredthDay = payHundredthDay();
    getColorChains();
}

void GameState::buildRobot(Point cell, MoveOutcome& outcome) {
    ChainSet colour = getColorChains();
    ChainSet super = getSuperChains();
    outcome.removedChains = updateBoardDataAfterTapOnBlockPos(cell, colour, super);
    outcome.kind = MoveOutcome::Kind::RobotBuilt;
    // The points are taken as the score's difference. removedChains must already be set, because
    // chainSize() reads it and gives 0 while it is empty.
    const int before = score;
    increaseScoreByChainCount(outcome.chainSize());
    outcome.pointsPaid = score - before;
    std::tie(outcome.robotType, outcome.robotVariant) = willSpawnRobotInfo(outcome.chainSize());
    torchBlocksCounterChange(-1);
    outcome.hundredthDay = payHundredthDay();
}

bool GameState::isGameOver() const {
    // A copy, so the torch block can count as one more placeable shape without entering the tray.
    std::vector<ShapeModel> shapes = releasedShapes;
    if (touchBlockCounter > 0) {
        shapes.push_back(ShapeModel::torchBlock());
    }
    return doesGameOver(shapes);
}

// Lists drops by slot, then row, then column. The random planner picks by index, so changing this
// order changes its games for a given seed.
std::vector<std::pair<int, Point>> GameState::fittingDrops() const {
    std::vector<std::pair<int, Point>> drops;
    for (int slot = 0; slot < static_cast<int>(releasedShapes.size()); ++slot) {
        for (float row = 0; row < boardSize.x; ++row) {
            for (float column = 0; column < boardSize.y; ++column) {
                if (checkIfShapeCanBePlaced(releasedShapes[static_cast<std::size_t>(slot)],
                                            Point(row, column))) {
                    drops.emplace_back(slot, Point(row, column));
                }
            }
        }
    }
    return drops;
}

// Moves each colour one step along a snake path through the box, skipping holes, which stay put. A
// full 2 by 2 box A B / C D has the path 0, 1, 3, 2 and becomes C A / D B. As many steps as there
// are blocks restore the shape.
ShapeModel GameState::rotatedColors(const ShapeModel& shape) {
    std::vector<std::size_t> path;
    for (int row = 0; row < shape.rows; ++row) {
        for (int step = 0; step < shape.columns; ++step) {
            const int column = row % 2 == 0 ? step : shape.columns - 1 - step;
            const auto entry = static_cast<std::size_t>(row * shape.columns + column);
            if (entry < shape.blocks.size() && shape.blocks[entry].colorCode != 0) {
                path.push_back(entry);
            }
        }
    }
    ShapeModel rotated = shape;
    for (std::size_t k = 0; k < path.size(); ++k) {
        // Reads from the untouched original, so no block is overwritten before it is copied.
        // Adding the size before subtracting 1 wraps the first entry to the last without going
        // below zero.
        rotated.blocks[path[k]] = shape.blocks[path[(k + path.size() - 1) % path.size()]];
    }
    return rotated;
}
