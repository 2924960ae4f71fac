// The game screen's answers to moves: merging a colour chain, offering a super chain for a robot,
// the torch-block counter and its bonuses, and the common tail that closes every move.

#include <algorithm>

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "app/SoundController.h"
#include "app/TutorialController.h"
#include "app/Utils.h"
#include "engine/actions/Delay.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/Block.h"
#include "scenes/BonusTorchBlockLayer.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/Shape.h"

namespace {

constexpr const char* kHundredDaysText = "100日経過！";
constexpr const char* kLongChainText = "工具パネルゲット！";

}  // namespace

// Closes a move by running everything gathered in `actions` as one sequence. Score and day are
// read inside the queued calls, so the labels change only after the animations placed before them.
// runGameOverTest goes last because it clears processing_, which therefore stays set until the
// whole sequence has played.
void GamePlayLayer::performAfterProcessingAction(ActionList& actions) {
    actions.emplace_back(call([this] {
        if (controller_) {
            scoreLabel_->setText(std::to_string(controller_->getScore()));
        }
    }));
    actions.emplace_back(call([this] {
        if (controller_) {
            dayLabel_->setText(std::to_string(controller_->getStepCounter()));
        }
    }));
    actions.emplace_back(call([this] { runGameOverTest(); }));
    // Called directly, not queued: neither this nor the resets of the drag and tap state below
    // wait for the sequence to finish.
    spawnShapes();
    runAction(sequenceOf(actions));
    dragged_ = false;
    selectedShape_.reset();
    tappedBlock_.reset();
}

// Must come before playMove, which changes the stock at once. The count noted here is the starting
// point from which torchBlockCounterChange replays the move's changes one by one.
void GamePlayLayer::beginMove() {
    processing_ = true;
    shownTorchStock_ = controller_->getTouchBlockCounter();
}

// The last move's stored effects land together: the saved game, a robot's unlock, and when the
// move ends the game, the ranked score with the saved game deleted. A game ended is never left
// behind as a saved game that can only be restored to a board where nothing can be done.
MoveOutcome GamePlayLayer::playMove(const GameMove& move) {
    // Held in a named local so that it lives until the function returns and spans both the
    // controller's move and finishGame; a temporary would be gone before the move is played.
    auto batch = PersistentStoreHelper::batch();
    MoveOutcome outcome = controller_->playMove(move);
    if (outcome.changedState() && outcome.gameOver) {
        // The move plays out before the message shows: time to decode its pictures.
        prefetchEndScreens();
    }
    // finished_ makes sure one ended game is handed to finishGame once: runGameOverTest, which
    // runs later in the same move, looks at the same flag.
    if (outcome.changedState() && outcome.gameOver && !finished_) {
        finished_ = true;
        AppController::getInstance()->finishGame(controller_->getScore(),
                                                 controller_->getStepCounter());
    }
    return outcome;
}

// Decides at the end of a move whether play goes on. The finishGame call here is for a game found
// to be over that playMove has not already finished.
void GamePlayLayer::runGameOverTest() {
    if (!controller_) {
        return;
    }
    gameOver_ = controller_->isGameOver();
    if (gameOver_) {
        if (!finished_) {
            finished_ = true;
            AppController::getInstance()->finishGame(controller_->getScore(),
                                                     controller_->getStepCounter());
        }
        // Shown even when finished_ was set earlier, because playMove finishes the game without
        // putting anything on the screen.
        showGameOverLayer();
    }
    processing_ = false;
}

// The move has already changed the stock; the screen follows it change by change, so that the
// hint comes and goes as it would have at each step.
void GamePlayLayer::torchBlockCounterChange(ActionList& actions, int delta) {
    // The change is counted while the list is being built, not when it plays. From a stock of 1,
    // building a robot on the hundredth day calls this with -1 and then +1: the first call sees 0
    // and goes on to the hint, the second sees 1 and queues its hiding.
    shownTorchStock_ += delta;
    engine::Label* label = torchCountLabel_.get();
    actions.emplace_back(
        bound(label, engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.2f),
                                               engine::ScaleTo::create(0.2f, 1.0f)})));
    // Reads the controller's stock when the call runs, which is the result of the whole move, so
    // two changes in one move both write the same final number.
    actions.emplace_back(call([this] {
        torchCountLabel_->setText("x " + std::to_string(controller_->getTouchBlockCounter()));
    }));
    const int stock = shownTorchStock_;
    // A positive stock queues the hiding of the hint. At zero or below, a hint already marked as
    // shown is left alone, so neither it nor the sound is repeated.
    if (stock > 0 || torchHintShown_) {
        if (stock > 0) {
            hideRobotWhenTouchTorchBlock(actions);
        }
        return;
    }
    showRobotWhenTouchTorchBlock(actions);
    actions.emplace_back(call([] { SoundController::getInstance()->playTorchBlockRunsOut(); }));
}

// Acts right away instead of through an action list, so the banner does not wait for the move's
// animations. The sound plays even when no banner can be made.
void GamePlayLayer::showBonusTorchBlockLayer(const std::string& text) {
    SoundController::getInstance()->playBonusTorchBlock();
    BonusTorchBlockLayer* banner = BonusTorchBlockLayer::create(text);
    if (banner == nullptr) {
        return;
    }
    banner->setPosition(0, 0);
    addChild(banner, kOverlayZOrder);
    banner->runAction(banner->showAndHideAction());
}

// Called after the caller's own stock change so that shownTorchStock_ passes through the values in
// the right order.
void GamePlayLayer::milestone(ActionList& actions, const MoveOutcome& outcome) {
    if (outcome.hundredthDay) {
        torchBlockCounterChange(actions, +1);
        showBonusTorchBlockLayer(kHundredDaysText);
    }
}

// Visits the whole board, not just the selection. In cells and in the board size x counts rows and
// y counts columns. Emptying selection_ at the end matters to offerRobot, which refuses a new
// offer while a selection is held.
void GamePlayLayer::clearBlinkActionsOnSuperBlocks() {
    const Point size = controller_->getBoardSize();
    for (int row = 0; row < static_cast<int>(size.x); ++row) {
        for (int column = 0; column < static_cast<int>(size.y); ++column) {
            const Point cell(static_cast<float>(row), static_cast<float>(column));
            Block* block = blockAt(cell);
            if (block != nullptr && controller_->isSuperBlock(cell)) {
                block->unscheduleBlinkAction();
            }
        }
    }
    selection_.clear();
}

// Turns the tapped block's screen position back into a cell, lets the controller play the move,
// then picks the display from the outcome. An outcome that is neither an offer nor a merge adds no
// actions but still updates the gear sound.
void GamePlayLayer::performTapOnBlockAction(ActionList& actions) {
    const Point tapped =
        Utils::getIndexCoordinateOfPointOnRect(tappedBlock_->position(), boardRect_, kCellPitch);
    const MoveOutcome outcome = playMove(GameMove::tap(tapped));
    if (outcome.kind == MoveOutcome::Kind::RobotOffered) {
        offerRobot(tapped, outcome.offeredChain);
    } else if (outcome.kind == MoveOutcome::Kind::Merged) {
        mergeColorChain(tapped, outcome, actions);
    }
    updateGearSound(outcome);
}

void GamePlayLayer::updateGearSound(const MoveOutcome& outcome) {
    if (outcome.longChainWaiting) {
        SoundController::getInstance()->playGearRotating();
    } else {
        SoundController::getInstance()->stopGearRotatingSound();
    }
}

// Shows a merge the controller has already made, using the first removed chain. The queued order
// is: gears stop, the tapped block swells, the others play their three phases, the tapped block
// becomes super and shrinks back, and then come sound, milestone and stock.
void GamePlayLayer::mergeColorChain(Point tapped, const MoveOutcome& outcome, ActionList& actions) {
    clearBlinkActionsOnSuperBlocks();
    if (outcome.removedChains.empty()) {
        return;
    }
    const Chain* merged = &*outcome.removedChains.begin();
    if (outcome.longChainBonus) {
        torchBlockCounterChange(actions, +1);
        showBonusTorchBlockLayer(kLongChainText);
    }

    // The centre of the tapped cell, with rows counted down from the top and columns from the
    // left: cell (2, 3) lies 3.5 pitches right of boardLeft_ and 2.5 pitches below boardTop_.
    const Point target(boardLeft_ + kCellPitch * tapped.y + kCellPitch / 2,
                       boardTop_ - kCellPitch * tapped.x - kCellPitch / 2);
    engine::RefPtr<Block> tappedBlock(blockAt(tapped));
    // Each block brings its own three steps; they are regrouped by step so that all blocks finish
    // one before any starts the next. In a chain of four, each list holds the three blocks other
    // than the tapped one.
    ActionList phases[3];
    for (const Point& cell : *merged) {
        Block* block = blockAt(cell);
        if (block != nullptr) {
            engine::RefPtr<Block> kept(block);
            actions.emplace_back(call([kept] { kept->unscheduleGearRotateAction(); }));
        }
        // The tapped block stays where it is as the goal of the others, so it has its gear stopped
        // but gets no merge animation.
        if (cell == tapped || block == nullptr) {
            continue;
        }
        const auto animation = block->performMergeAnimation(target, cell, tapped);
        for (std::size_t phase = 0; phase < 3 && phase < animation.size(); ++phase) {
            phases[phase].emplace_back(bound(block, animation[phase].get()));
        }
    }
    if (tappedBlock) {
        actions.emplace_back(bound(tappedBlock.get(), engine::ScaleTo::create(0.1f, 1.2f)));
    }
    if (!phases[0].empty() && !phases[1].empty() && !phases[2].empty()) {
        actions.emplace_back(togetherOf(phases[0]));
        actions.emplace_back(engine::Delay::create(0.2f));
        actions.emplace_back(togetherOf(phases[1]));
        actions.emplace_back(togetherOf(phases[2]));
    }
    if (tappedBlock) {
        // Queued so that the block takes its super look only after the others have played their
        // phases. The captured RefPtr keeps it alive until then.
        actions.emplace_back(call([tappedBlock] {
            BlockModel model = tappedBlock->getModel();
            model.isSuper = true;
            tappedBlock->setModel(model);
            tappedBlock->drawSuperBlock();
        }));
        actions.emplace_back(bound(tappedBlock.get(), engine::ScaleTo::create(0.1f, 1.0f)));
    }

    for (const Chain& chain : outcome.unavailableChains) {
        for (const Point& cell : chain) {
            Block* block = blockAt(cell);
            if (block != nullptr) {
                engine::RefPtr<Block> kept(block);
                actions.emplace_back(call([kept] { kept->unscheduleGearRotateAction(); }));
            }
        }
    }
    // The tutorial learns of the step now, but its next message waits behind the merge animation.
    if (tutorial_) {
        tutorial_->userDidMoveNewStep();
        tutorial_->newSuperBlockDidAppear();
        actions.emplace_back(call([this] { showInGameTutorial(); }));
    }
    actions.emplace_back(call([] { SoundController::getInstance()->playSuperBlockDidAppear(); }));
    milestone(actions, outcome);
    // A change of 0 leaves the count as it is, yet still pulses the label, rewrites its text and
    // checks the hint again.
    torchBlockCounterChange(actions, 0);
}

// Keeps the offered chain in selection_ until the player answers. A selection that is not empty
// means an earlier offer is still open, so a second one is ignored.
void GamePlayLayer::offerRobot(Point tapped, const Chain& offered) {
    if (blockAt(tapped) == nullptr || !selection_.empty() || offered.empty()) {
        return;
    }
    selection_ = offered;
    ActionList blinking;
    for (const Point& cell : selection_) {
        Block* block = blockAt(cell);
        if (block == nullptr) {
            continue;
        }
        // Any blink already running stops now; the new one starts inside the group run below, so
        // the offered blocks begin together.
        block->unscheduleBlinkAction();
        engine::RefPtr<Block> kept(block);
        blinking.emplace_back(call([kept] { kept->scheduleBlinkAction(); }));
    }
    ConfirmBuildRobotPopup* popup = ConfirmBuildRobotPopup::create(boardRect_);
    if (popup == nullptr) {
        // Without a popup nobody could answer, and a selection left behind would block later
        // offers.
        selection_.clear();
        return;
    }
    popup->setAcceptMergingCallback(
        [this, tapped](engine::Button*, engine::TouchEventType) { acceptRobot(tapped); });
    popup->setDenyMergingCallback([this](engine::Button*, engine::TouchEventType) { denyRobot(); });
    popup->setPosition(0, 0);
    addChild(popup, kOverlayZOrder);
    blinking.emplace_back(call([] { SoundController::getInstance()->playBuildingRobotPopup(); }));
    if (engine::IntervalAction* show = popup->showAction()) {
        blinking.emplace_back(bound(popup, show));
    }
    runAction(togetherOf(blinking));
}

// performBuildingRobotActions empties selection_ whether or not a robot is built, so a second
// press finds nothing selected and returns. The closing tail runs in both cases, since it leads to
// processing_ being cleared.
void GamePlayLayer::acceptRobot(Point tapped) {
    if (gameOver_ || selection_.empty()) {
        return;
    }
    beginMove();
    ActionList actions;
    performBuildingRobotActions(tapped, selection_, actions);
    performAfterProcessingAction(actions);
}

// Tells the controller first, then stops the blinking. The queued calls hold the blocks
// themselves, not their cells, so selection_ can be emptied before they run.
void GamePlayLayer::denyRobot() {
    playMove(GameMove::denyRobot());
    ActionList stops;
    for (const Point& cell : selection_) {
        Block* block = blockAt(cell);
        if (block != nullptr) {
            engine::RefPtr<Block> kept(block);
            stops.emplace_back(call([kept] { kept->unscheduleBlinkAction(); }));
        }
    }
    if (!stops.empty()) {
        runAction(sequenceOf(stops));
    }
    selection_.clear();
}

// With stock in hand, a tap shows the hint for six seconds unless it is already up; with none it
// only plays the sound. When neither applies the list stays empty and no sequence is run.
void GamePlayLayer::performTapOnTorchBlockAction() {
    ActionList actions;
    const int stock = controller_->getTouchBlockCounter();
    const bool hintVisible = torchHintRobot_ && torchHintRobot_->isVisible();
    if (stock >= 1 && !hintVisible && !torchHintShown_) {
        showRobotWhenTouchTorchBlock(actions);
        actions.emplace_back(engine::Delay::create(6.0f));
        hideRobotWhenTouchTorchBlock(actions);
    } else if (stock == 0) {
        actions.emplace_back(call([] { SoundController::getInstance()->playTorchBlockRunsOut(); }));
    }
    if (!actions.empty()) {
        runAction(sequenceOf(actions));
    }
}
