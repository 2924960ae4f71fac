/*
 * Decides which in-game hint to show and when, from a step number and counts of moves, super
 * blocks and robots. The game reports events through the three counting methods, then asks
 * tutorialShouldShow, which saves the progress and tries the current step's advance before the
 * general ones; on true, tutorialStrContent gives the text for the step reached. Counts live in
 * memory between questions, so events reported after the last question are not yet stored.
 */
#include "app/TutorialController.h"

#include "app/PersistentStoreHelper.h"

namespace {

// These strings name data already saved on players' devices: changing one, even the spelling
// "apear", would make its saved value read as the default.
constexpr const char* kStepKey = "in_game_tutorial_step";
constexpr const char* kSuperBlockKey = "super_block_apear_counter";
constexpr const char* kRobotReleaseKey = "robot_release_counter";
constexpr const char* kDragMoveKey = "drag_move_counter";
constexpr const char* kMilestoneKey = "prev_drag_move_milestone";
constexpr const char* kFinishedKey = "user_did_finish_tutorial";

constexpr int kLastStep = 6;

}  // namespace

TutorialController* TutorialController::create() {
    auto* controller = new TutorialController();
    if (!controller->init()) {
        controller->release();
        return nullptr;
    }
    controller->autorelease();
    return controller;
}

bool TutorialController::init() {
    step_ = PersistentStoreHelper::getInt(kStepKey, 0);
    superBlockAppearCounter_ = PersistentStoreHelper::getInt(kSuperBlockKey, 0);
    robotReleaseCounter_ = PersistentStoreHelper::getInt(kRobotReleaseKey, 0);
    dragMoveCounter_ = PersistentStoreHelper::getInt(kDragMoveKey, 0);
    prevDragMoveMilestone_ = PersistentStoreHelper::getInt(kMilestoneKey, 0);
    // Steps 1 to 5 mean the tutorial was left partway, so its hint is shown again even when no
    // advance fires.
    resumedMidway_ = step_ >= 1 && step_ <= 5;
    return true;
}

void TutorialController::userDidMoveNewStep() {
    ++dragMoveCounter_;
}

void TutorialController::newSuperBlockDidAppear() {
    ++superBlockAppearCounter_;
}

void TutorialController::newRobotDidRelease() {
    ++robotReleaseCounter_;
}

bool TutorialController::tutorialShouldShow() {
    // Saved before the step moves: on a first game 0 is stored and step_ then becomes 1, which
    // reaches the store at the next question.
    storeProgress();
    // One question advances at most once. At step 3 with a fourth super block and one move since
    // the hint, it goes to 4; the next question can then go to 5.
    if (advanceForStep()) {
        return show();
    }
    if (advanceByGeneralRules()) {
        return show();
    }
    if (resumedMidway_) {
        return show();
    }
    return false;
}

void TutorialController::storeProgress() const {
    PersistentStoreHelper::storeInt(kStepKey, step_);
    PersistentStoreHelper::storeInt(kSuperBlockKey, superBlockAppearCounter_);
    PersistentStoreHelper::storeInt(kDragMoveKey, dragMoveCounter_);
    PersistentStoreHelper::storeInt(kMilestoneKey, prevDragMoveMilestone_);
    PersistentStoreHelper::storeInt(kRobotReleaseKey, robotReleaseCounter_);
}

// The advance that belongs to the current hint; true when it fired.
bool TutorialController::advanceForStep() {
    // If a hint was shown at move 7, the milestone is 7 and the question after move 8 fires; two
    // moves between questions give 2 and do not.
    const bool oneMoveSinceHint = dragMoveCounter_ - prevDragMoveMilestone_ == 1;
    // Step 4 has no advance of its own and is left only through the general rules.
    const bool fires = step_ == 0 || (step_ == 1 && superBlockAppearCounter_ == 1) ||
                       ((step_ == 2 || step_ == 3) && oneMoveSinceHint);
    if (fires) {
        ++step_;
    }
    return fires;
}

// Hints 5 and 6 may come from any earlier step; the counts are tested for equality, so a count
// that passes its value between two questions skips the hint.
bool TutorialController::advanceByGeneralRules() {
    if (step_ < 5 && superBlockAppearCounter_ == 4) {
        step_ = 5;
        return true;
    }
    if (step_ <= 5 && robotReleaseCounter_ == 1) {
        step_ = kLastStep;
        return true;
    }
    return false;
}

bool TutorialController::show() {
    // Every hint shown, repeated ones included, restarts the count of moves since the hint.
    prevDragMoveMilestone_ = dragMoveCounter_;
    return true;
}

std::string TutorialController::tutorialStrContent() const {
    switch (step_) {
        case 1:
            return "3つ以上でつながっている\nブロックをタッチすると\n1箇所に集まります。";
        case 2:
            return "この集まってできた\nブロックが\n特殊パネルです。";
        case 3:
            return "その調子！どんどん\n特殊パネルを\n作ってみよう！";
        case 4:
            return "12マス以上連結した状態で\n特殊パネルを作ると、\n工具が手に入るよ。";
        case 5:
            return "工具を消費して\nロボットを作ろう！\n特殊パネルをタッチだ！";
        case 6:
            return "お見事！ 特殊パネルと\n工具を上手く生産しながら、\nたくさんロボットを作ろう";
        default:
            return "";
    }
}

bool TutorialController::didTutorialFinish() const {
    return PersistentStoreHelper::getBool(kFinishedKey, false);
}

void TutorialController::userDidFinishTutorial() {
    // Goes straight to the store and leaves step_ as it is. An init that reads 6 does not count as
    // resumed midway.
    PersistentStoreHelper::storeInt(kStepKey, kLastStep);
    PersistentStoreHelper::storeBool(kFinishedKey, true);
}
