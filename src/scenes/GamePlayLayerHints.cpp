// The game screen's helpers for the player: the two hint robots with their speech texts, the
// step-by-step tutorial text, the how-to-play pages on the first launch, and the end of the game.

#include <algorithm>

#include "app/AppController.h"
#include "app/Palette.h"
#include "app/Shake.h"
#include "app/SoundController.h"
#include "app/TutorialController.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Together.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/AdsController.h"
#include "platform/Fonts.h"
#include "scenes/GameOverLayer.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/ResultLayer.h"
#include "scenes/Shape.h"
#include "scenes/TutorialLayer.h"

namespace {

constexpr const char* kHintRobotPicture = "robot_1_1.png";
constexpr const char* kTorchHintText = "同じ色のパネルを\n12枚つなげてください";
constexpr const char* kChainHintText = "同じ色のパネルを３以上つなげると特殊パネルになります。";
// The hints are read at a glance during play: at least 20 units high on the design screen. The
// colour-chain hint stays on one line on the narrowest phone (about 616 units wide).
constexpr float kTorchHintTextSize = 24.0f;
constexpr float kChainHintTextSize = 22.0f;
constexpr int kHintZOrder = 4;
constexpr float kHintTilt = 45.0f;
constexpr float kHintTurn = 0.2f;

}  // namespace

// Returns null when the sprite cannot be made, so both callers check before using it. The anchor
// is the middle of the bottom edge: a position sets where the robot's feet stand, and the later
// tilt turns it about that point. It starts hidden because the queued Show action is what reveals
// it.
engine::Sprite* GamePlayLayer::createHintRobot() const {
    engine::Sprite* robot = engine::Sprite::createWithFrameName(kHintRobotPicture);
    if (robot != nullptr) {
        robot->setAnchorPoint({0.5f, 0});
        robot->setVisible(false);
    }
    return robot;
}

// Only appends steps to the caller's list; nothing moves until the caller runs that list.
// torchHintShown_ is set at once, while the list is being built, so a second call before the steps
// have run adds nothing. It is cleared by the last step that hideRobotWhenTouchTorchBlock queues.
void GamePlayLayer::showRobotWhenTouchTorchBlock(ActionList& actions) {
    if (torchHintShown_) {
        return;
    }
    const engine::Size icon = torchIcon_->contentSize();
    const Point iconPosition = torchIcon_->position();
    // The robot is built on first use and kept for later hints. When it cannot be made, the method
    // leaves before torchHintShown_ is set, so the next call tries again.
    if (!torchHintRobot_) {
        torchHintRobot_ = createHintRobot();
        if (!torchHintRobot_) {
            return;
        }
        // Scales the robot down with a low icon but never enlarges it: an icon 100 high gives 0.8,
        // and one of 125 or more gives 1.
        torchHintRobot_->setScale(std::min(1.0f, icon.height / 125.0f));
        const float scaledWidth = torchHintRobot_->contentSize().width * torchHintRobot_->scale();
        // The anchor is the robot's centre line, so half its scaled width is taken off to align
        // its right edge. With the icon at x 20, 100 wide, and a robot 60 wide after scaling, the
        // centre is at 90 and the right edge at 120.
        torchHintRobot_->setPosition(iconPosition.x + icon.width - scaledWidth / 2,
                                     iconPosition.y + 12);
        addChild(torchHintRobot_.get(), kHintZOrder);
    } else if (torchHintRobot_->isVisible()) {
        return;
    }
    torchHintShown_ = true;
    if (!torchHintLabel_) {
        torchHintLabel_ = engine::Label::create(kTorchHintText, Fonts::kText, kTorchHintTextSize);
        torchHintLabel_->setTextColor(engine::Color(0, 0, 0, 255));
        torchHintLabel_->setAnchorPoint({0, 0});
        const float scaledWidth = torchHintRobot_->contentSize().width * torchHintRobot_->scale();
        // The robot's x is its centre, so adding the full scaled width leaves half of it plus 8
        // units free beside the upright robot, which gives the tilt some room. For a centre at 90
        // and a width of 60 the text starts at 158.
        torchHintLabel_->setPosition(torchHintRobot_->position().x + scaledWidth + 8,
                                     iconPosition.y);
        addChild(torchHintLabel_.get(), kHintZOrder);
    }
    // The text must stay hidden until its own Show step runs, otherwise it would appear as soon as
    // the label is added, ahead of the robot.
    torchHintLabel_->setVisible(false);
    // The torch count gives way to the hint; the callback queued by the hiding method makes it
    // visible again.
    actions.emplace_back(bound(torchCountLabel_.get(), engine::Hide::create()));
    actions.emplace_back(bound(torchHintRobot_.get(), engine::Show::create()));
    // Show takes no time, so the text appears as the 0.2 s tilt begins, not after it.
    actions.emplace_back(engine::Together::create(
        {bound(torchHintRobot_.get(), engine::RotateTo::create(kHintTurn, kHintTilt)),
         bound(torchHintLabel_.get(), engine::Show::create())}));
}

// Undoes the showing steps in reverse. It adds nothing unless a hint is up, and showGameOverLayer
// relies on that empty list to tell whether there is anything to hide.
void GamePlayLayer::hideRobotWhenTouchTorchBlock(ActionList& actions) {
    if (!torchHintRobot_ || !torchHintLabel_ || !torchHintShown_) {
        return;
    }
    // The robot is turned back to 0 before it is hidden, so the next hint starts from an upright
    // picture.
    actions.emplace_back(engine::Together::create(
        {bound(torchHintRobot_.get(), engine::RotateTo::create(kHintTurn, 0)),
         bound(torchHintLabel_.get(), engine::Hide::create())}));
    actions.emplace_back(bound(torchHintRobot_.get(), engine::Hide::create()));
    // The flag falls only after the robot is hidden. Cleared earlier, it would let a new hint be
    // queued while this one is still leaving.
    actions.emplace_back(call([this] {
        torchCountLabel_->setVisible(true);
        torchHintShown_ = false;
    }));
}

// Works like the torch hint, but over the board and with no count label to hide. The flag has to
// be set while the list is built: answerTapOutsideChains appends the hiding steps to the same list
// straight afterwards, and those are skipped when the flag is off.
void GamePlayLayer::showRobotWhenTouchColorChain(ActionList& actions) {
    if (colorChainHintShown_) {
        return;
    }
    colorChainHintShown_ = true;
    if (!chainHintRobot_) {
        chainHintRobot_ = createHintRobot();
        if (!chainHintRobot_) {
            return;
        }
        chainHintRobot_->setScale(std::min(1.0f, chainHintRobot_->contentSize().height / 125.0f));
        // With a centred anchor, x 0 puts the left half of the robot beyond the layer's left edge.
        // Its feet stand 60 units below the top of the board, while the text goes 16 units above
        // it.
        chainHintRobot_->setPosition(0, boardTop_ - 60);
        addChild(chainHintRobot_.get(), kHintZOrder);
    } else if (chainHintRobot_->isVisible()) {
        return;
    }
    chainHintRobot_->setVisible(false);
    if (!chainHintLabel_) {
        chainHintLabel_ = engine::Label::create(kChainHintText, Fonts::kText, kChainHintTextSize);
        chainHintLabel_->setTextColor(Palette::kPanelText);
        chainHintLabel_->setAnchorPoint({0, 0});
        chainHintLabel_->setPosition(8, boardTop_ + 16);
        addChild(chainHintLabel_.get(), kHintZOrder);
    }
    chainHintLabel_->setVisible(false);
    actions.emplace_back(bound(chainHintRobot_.get(), engine::Show::create()));
    actions.emplace_back(engine::Together::create(
        {bound(chainHintRobot_.get(), engine::RotateTo::create(kHintTurn, kHintTilt)),
         bound(chainHintLabel_.get(), engine::Show::create())}));
}

void GamePlayLayer::hideRobotWhenTouchColorChain(ActionList& actions) {
    if (!chainHintRobot_ || !chainHintLabel_ || !colorChainHintShown_) {
        return;
    }
    actions.emplace_back(engine::Together::create(
        {bound(chainHintRobot_.get(), engine::RotateTo::create(kHintTurn, 0)),
         bound(chainHintLabel_.get(), engine::Hide::create())}));
    actions.emplace_back(bound(chainHintRobot_.get(), engine::Hide::create()));
    // Runs as the last step, so for the whole length of the hint further taps outside the chains
    // find the flag set and do not start it again.
    actions.emplace_back(call([this] { colorChainHintShown_ = false; }));
}

// Called after each successful drop while a tutorial exists. The order of the checks matters: a
// finished tutorial is left alone, one that has just run out hides its label and is marked
// finished, and only then is a new text considered.
void GamePlayLayer::showInGameTutorial() {
    if (!tutorial_ || tutorial_->didTutorialFinish()) {
        return;
    }
    if (tutorial_->tutorialOver()) {
        tutorialLabel_->setVisible(false);
        tutorial_->userDidFinishTutorial();
        return;
    }
    if (!tutorial_->tutorialShouldShow()) {
        return;
    }
    // The text is read now and copied into the callback, so the label gets the text of this step
    // even if the tutorial moves on during the fade.
    const std::string text = tutorial_->tutorialStrContent();
    engine::Label* label = tutorialLabel_.get();
    // The text is exchanged between the two fades, when the label is fully transparent, so the
    // player never sees it jump. The whole change takes 0.4 s.
    label->runAction(engine::Sequence::create({engine::FadeOut::create(0.2f),
                                               call([label, text] { label->setText(text); }),
                                               engine::FadeIn::create(0.2f)}));
}

// The first launch gets the how-to-play pages and no footer ad; later launches get the ad and no
// pages.
void GamePlayLayer::showTutorial() {
    AppController* record = AppController::getInstance();
    if (record->isFirstLaunch()) {
        opening_.start(TutorialLayer::atlases(), [this] {
            if (TutorialLayer* pages = TutorialLayer::create()) {
                addChild(pages, kOverlayZOrder);
            }
        });
        // Recorded as soon as the opening has been started, without waiting for the pages to be
        // created or read to the end.
        record->notTheFirstLaunchAnymore();
        return;
    }
    AdsController::getInstance()->requestShowAdmobAd("footer", true, [] {});
}

// Sorts the closing animation into two lists that presentGameOverLayers plays one after the other:
// first the tray shapes shake, then everything leaves the screen together.
void GamePlayLayer::showGameOverLayer() {
    ActionList leaving;
    ActionList shaking;
    ActionList hintHiding;
    hideRobotWhenTouchTorchBlock(hintHiding);
    // An empty list would mean building a sequence with no steps, so the hint joins only when one
    // is showing. Its steps then run alongside the slides.
    if (!hintHiding.empty()) {
        leaving.emplace_back(sequenceOf(hintHiding));
    }
    const float iconWidth = torchIcon_->contentSize().width;
    leaving.emplace_back(
        bound(torchIcon_.get(), engine::MoveBy::create(0.5f, Point(-3 * iconWidth, 0))));
    leaving.emplace_back(
        bound(torchCountLabel_.get(), engine::MoveBy::create(0.5f, Point(-3 * iconWidth, 0))));
    const float menuWidth = menuButton_->contentSize().width;
    leaving.emplace_back(
        bound(menuButton_.get(), engine::MoveBy::create(0.5f, Point(3 * menuWidth, 0))));
    // Moves by the menu button's width, not its own, so that both buttons travel the same distance
    // in the same time.
    leaving.emplace_back(
        bound(shareButton_.get(), engine::MoveBy::create(0.5f, Point(3 * menuWidth, 0))));
    leaving.emplace_back(
        bound(tunnel_.get(), engine::MoveBy::create(0.5f, Point(tunnel_->contentSize().width, 0))));
    for (const auto& shape : trayShapes_) {
        // A slot is empty once its shape has been dropped on the board.
        if (!shape) {
            continue;
        }
        // Far enough to take the shape a full height below zero: at y 150 with a height of 100 it
        // moves down 250 and ends at -100.
        const float drop = shape->position().y + shape->contentSize().height;
        leaving.emplace_back(bound(shape.get(), engine::MoveBy::create(0.5f, Point(0, -drop))));
        // The shape is in both lists, which works because the shaking has ended before the leaving
        // starts; run together, both would move the same shape.
        shaking.emplace_back(
            bound(shape.get(), engine::Repeat::create(Shake::actionWithDuration(0.2f, 8), 2)));
    }
    presentGameOverLayers(leaving, shaking);
}

void GamePlayLayer::prefetchEndScreens() {
    GameOverLayer::prefetchAtlases();
    ResultLayer::prefetchAtlases();
}

// The game-over message is added hidden at once (its entrance and ad timer start while it is
// hidden), shown after the screen has been cleared, and replaced by the result screen 2 s later.
void GamePlayLayer::presentGameOverLayers(ActionList& leaving, ActionList& shaking) {
    ActionList ending;
    ending.emplace_back(togetherOf(shaking));
    ending.emplace_back(togetherOf(leaving));
    // No robot is built in an ended game: the sparks' picture goes before the end screens come
    // in over it (the next game's screen holds it again).
    sparks_.clear();
    // Asked for already when the last move was played; the screens after the message decode
    // their pictures while it shows.
    prefetchEndScreens();
    // Both callbacks below hold a reference to the message, so it stays alive until the second one
    // has removed it. If it could not be created, the sound, the pause and the result screen still
    // follow.
    engine::RefPtr<GameOverLayer> message(GameOverLayer::create(controller_->getScore()));
    if (message) {
        addChild(message.get(), kOverlayZOrder);
        message->setVisible(false);
    }
    ending.emplace_back(call([message] {
        if (message) {
            message->setVisible(true);
        }
        SoundController::getInstance()->playGameOver();
    }));
    ending.emplace_back(engine::Delay::create(2.0f));
    // Robots, score and days are copied before the sequence starts, so the result screen shows the
    // state at the end of the game whatever happens to the controller meanwhile.
    const std::vector<std::pair<int, int>> robots = distinctRobots_;
    const int score = controller_->getScore();
    const int days = controller_->getStepCounter();
    ending.emplace_back(call([this, message, robots, score, days] {
        if (message) {
            message->removeFromParent();
        }
        if (ResultLayer* result = ResultLayer::createWithRobots(robots, score, days)) {
            addChild(result, kOverlayZOrder);
        }
    }));
    runAction(sequenceOf(ending));
}
