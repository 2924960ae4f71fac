/*
 * Ties one running game to a GameStore: it loads the saved board and tray or starts afresh, then
 * writes the state back after each move that changes it. create() sets the store before init(),
 * because init() already restores from it. savedValues() and restoreSavedGame() are the two halves
 * of one text format and share the keys in StoredKeys, so they must change together. The player's
 * centre parts are read again from the store before new shapes are drawn, a move is played or
 * saved shapes are put back.
 */
#include "game/GamePlayController.h"

#include <cstdlib>
#include <new>

#include "game/CSVParse.h"
#include "game/RuleTables.h"
#include "game/SavedGame.h"
#include "game/SettingsGameStore.h"
#include "game/StoredKeys.h"

GamePlayController* GamePlayController::create() {
    return create(nullptr);
}

// A failed init() is undone with release(); a good controller goes to the autorelease pool, so a
// caller that keeps it must retain it.
GamePlayController* GamePlayController::create(std::shared_ptr<GameStore> store) {
    auto* controller = new (std::nothrow) GamePlayController();
    if (!controller) {
        return nullptr;
    }
    controller->store_ = store ? std::move(store) : std::make_shared<SettingsGameStore>();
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
    // Needed before the restore below, which draws from this stream when there is no saved tray.
    // The counters set above stay as they are in that case and are overwritten when a saved game
    // loads.
    random = RandomStream::forNewGame();
    restoreGameProgress();
    parseScoreMap();
    return true;
}

// Index 0 is not a colour and is left alone; a colour with no stored choice gets part 0.
void GamePlayController::readCenterParts() {
    for (int colour = 1; colour <= kColorCount; ++colour) {
        centerParts[static_cast<std::size_t>(colour)] =
            store_->getInt(StoredKeys::selectedCenterPart(colour), 0);
    }
}

// Hides the GameState method, which is not virtual: a call made inside GameState, such as the one
// in startNewGame(), does not come through here and uses the parts already in centerParts.
std::vector<ShapeModel> GamePlayController::spawnRandomShapes(int count) {
    readCenterParts();
    return GameState::spawnRandomShapes(count);
}

MoveOutcome GamePlayController::playMove(const GameMove& move) {
    readCenterParts();
    MoveOutcome outcome = GameState::playMove(move);
    if (!outcome.changedState()) {
        return outcome;
    }
    GameStore::Change change = savedValues(*this);
    // The unlock flag joins the same change as the board, so the two are handed to the store
    // together.
    if (outcome.kind == MoveOutcome::Kind::RobotBuilt) {
        change.flagsSet.push_back(
            StoredKeys::robotUnlocked(outcome.robotType, outcome.robotVariant));
    }
    store_->apply(change);
    return outcome;
}

GameStore::Change GamePlayController::savedValues(const GameState& state) {
    const SavedGame::Board board{state.score,       state.stepCounter, state.touchBlockCounter,
                                 state.boardColors, state.superFlags,  state.releasedRobots};
    GameStore::Change change;
    change.strings.emplace_back(StoredKeys::kSavedBoard,
                                SavedGame::writeBoard(board, static_cast<int>(state.boardSize.y)));
    // Bounded by both lists, so a shorter tray writes only the slots it has and a longer one never
    // runs past the keys.
    const std::size_t slots = std::min(state.releasedShapes.size(), StoredKeys::kTraySlots.size());
    for (std::size_t slot = 0; slot < slots; ++slot) {
        change.strings.emplace_back(StoredKeys::kTraySlots[slot],
                                    state.releasedShapes[slot].csvString());
    }
    return change;
}

void GamePlayController::storeGameProgress() const {
    store_->apply(savedValues(*this));
}

void GamePlayController::restoreGameProgress() {
    boardColors.clear();
    superFlags.clear();
    releasedRobots.clear();
    releasedShapes.clear();
    if (!restoreSavedGame()) {
        startEmptyBoard();
    }
    // Draws all the shapes after a failed restore, which leaves the tray empty.
    while (releasedShapes.size() < static_cast<std::size_t>(kTraySize)) {
        releasedShapes.push_back(spawnRandomShapes(1).front());
    }
    // Called for its side effect: it fills colorChains, which the tap and game-over tests read.
    getColorChains();
}

// The saved game is taken whole or not at all: anything but the four values that
// storeGameProgress() writes starts a new game.
bool GamePlayController::restoreSavedGame() {
    const std::string boardText = store_->getString(StoredKeys::kSavedBoard);
    if (boardText.empty()) {
        return false;
    }
    const int rows = static_cast<int>(boardSize.x);
    const int columns = static_cast<int>(boardSize.y);
    std::optional<SavedGame::Board> board = SavedGame::readBoard(boardText, rows, columns);
    if (!board) {
        return false;
    }
    std::vector<ShapeModel> shapes;
    for (const char* key : StoredKeys::kTraySlots) {
        std::optional<ShapeModel> shape =
            SavedGame::readShape(store_->getString(key), rows, columns);
        if (!shape) {
            return false;
        }
        shapes.push_back(std::move(*shape));
    }
    readCenterParts();
    // The centre part follows the player's present choice, whatever the saved text held. The range
    // test keeps a colour code outside 1 to 4, such as the 0 of a hole, from indexing past
    // centerParts.
    for (ShapeModel& shape : shapes) {
        for (BlockModel& block : shape.blocks) {
            const bool coloured = block.colorCode >= 1 && block.colorCode <= kColorCount;
            block.centerPart =
                coloured ? centerParts[static_cast<std::size_t>(block.colorCode)] : 0;
        }
    }
    // Members are assigned only from here on, after every text has been read, so an early return
    // above leaves the running state untouched.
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
    const std::size_t cells =
        static_cast<std::size_t>(boardSize.x) * static_cast<std::size_t>(boardSize.y);
    boardColors.assign(cells, 0);
    superFlags.assign(cells, false);
}

// Static, so it works on the settings store and not on the store of a controller. A live
// controller keeps its state in memory and saves it again with its next state-changing move.
void GamePlayController::swipeGameProgress() {
    GameStore::Change change;
    change.removed.emplace_back(StoredKeys::kSavedBoard);
    for (const char* key : StoredKeys::kTraySlots) {
        change.removed.emplace_back(key);
    }
    SettingsGameStore().apply(change);
}

// A row "12,150" makes a chain of 12 worth 150. A repeated size keeps its last row, text that is
// not a number reads as 0, and a file that cannot be opened leaves the table empty, so chains then
// add no score.
void GamePlayController::parseScoreMap() {
    CSVParse parser(",");
    parser.openFile(RuleTables::kScoreTable);
    scoreMap.clear();
    for (unsigned row = 0; row < parser.table.size(); ++row) {
        scoreMap[std::atoi(parser.getData(row, 0))] = std::atoi(parser.getData(row, 1));
    }
}
