#pragma once

#include <string>

#include "engine/base/Ref.h"

// Decides which of the six in-game hints comes next. The game screen reports moves, new super
// blocks and built robots, and asks after each move whether to show a hint; progress lives in
// the settings store so the tutorial carries on across games and runs until it is finished.
//
// Created by the game screen (create() hands it to the autorelease pool), which retains it for
// its own life. The three event calls change memory only; the counters reach the store at the
// next tutorialShouldShow().
class TutorialController : public engine::Ref {
  public:
    static TutorialController* create();

    void userDidMoveNewStep();
    void newSuperBlockDidAppear();
    void newRobotDidRelease();

    // Stores the progress (as it was before this call), then may advance and answers whether a
    // hint is to be shown now.
    bool tutorialShouldShow();
    std::string tutorialStrContent() const;
    bool tutorialOver() const { return step_ > 5; }
    bool didTutorialFinish() const;
    void userDidFinishTutorial();

    int step() const { return step_; }

  private:
    TutorialController() = default;
    ~TutorialController() override = default;

    bool init();
    void storeProgress() const;
    bool advanceForStep();
    bool advanceByGeneralRules();
    bool show();

    int step_ = 0;
    int superBlockAppearCounter_ = 0;
    int robotReleaseCounter_ = 0;
    int dragMoveCounter_ = 0;
    int prevDragMoveMilestone_ = 0;
    bool resumedMidway_ = false;
};
