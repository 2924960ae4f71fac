#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/GameMove.h"
#include "game/GameState.h"
#include "game/GameStore.h"
#include "game/MoveOutcome.h"

// One game in progress: its state (a GameState, whose rules and members it offers under their
// own names), the store it was given, and the saved game in that store. The game screen owns
// one (retained from `create()`, released when the screen leaves the stage), plays each move
// through `playMove` and animates what it answers; the controller never calls back, draws
// nothing and keeps no timers.
//
// `playMove` plays the move on the state and stores the result — the four saved-game values and
// any robot the move unlocked — in one transaction, before it returns.
class GamePlayController : public engine::Ref, public GameState {
  public:
    static GamePlayController* create();
    // With the store to read the saved game from and to save into; the shared settings store
    // when none is given.
    static GamePlayController* create(std::shared_ptr<GameStore> store);
    bool init();

    ~GamePlayController() override = default;
    virtual int getScore() const { return score; }
    virtual void setScore(int value) { score = value; }
    virtual int getTouchBlockCounter() const { return touchBlockCounter; }
    virtual void setTouchBlockCounter(int value) { touchBlockCounter = value; }
    virtual int getStepCounter() const { return stepCounter; }
    virtual void setStepCounter(int value) { stepCounter = value; }

    const GameState& state() const { return *this; }
    MoveOutcome playMove(const GameMove& move);

    // New shapes carry the centre parts the player has chosen by now.
    std::vector<ShapeModel> spawnRandomShapes(int count);

    // Saved progress: four string keys, written together in one transaction.
    void storeGameProgress() const;
    void restoreGameProgress();
    static void swipeGameProgress();
    void parseScoreMap();

    // The four saved-game values of a state, keys and texts, as `storeGameProgress` writes them.
    static GameStore::Change savedValues(const GameState& state);

  protected:
    GamePlayController() = default;

  private:
    void readCenterParts();
    bool restoreSavedGame();
    void startEmptyBoard();

    std::shared_ptr<GameStore> store_;
};
