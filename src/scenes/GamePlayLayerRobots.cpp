// The game screen's robots: building one from an accepted super chain (blocks vanishing one by
// one under construction sparks), the robot-produced banner, the row of robots that grows
// leftwards from the plant, its rebuild for a restored game, and the dance.

#include <cmath>
#include <cstdio>

#include "app/AppController.h"
#include "app/SoundController.h"
#include "app/TutorialController.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/actions/AnimateFrames.h"
#include "engine/actions/Animation.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Together.h"
#include "engine/scene/Sprite.h"
#include "scenes/Block.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/RobotsReleaseLayer.h"

namespace {

constexpr int kConstructionFrames = 134;
// One pass through the frames lasts 134 × 0.014 = 1.876 s; longer constructions start the frames
// over.
constexpr float kConstructionFrameDelay = 0.014f;
// Seconds reckoned for each block's disappearance. The sparks' running time is worked out from it,
// so it has to agree with Block::performDisappearAnimation.
constexpr float kDisappearDuration = 0.2f;
constexpr int kSparkZOrder = 3;
constexpr int kRobotZOrder = 2;

// The result is both the sprite frame's name and the key in builtRobotNames_. The longest pair of
// 32-bit numbers needs 34 characters with the terminator, so 48 is enough.
std::string robotPictureName(int type, int id) {
    char name[48];
    std::snprintf(name, sizeof name, "robot_%d_%d.png", type, id);
    return name;
}

std::vector<std::string> constructionFrameNames(int count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (int k = 0; k < count; ++k) {
        names.push_back("frame_" + std::to_string(k % kConstructionFrames + 1) + ".png");
    }
    return names;
}

// A robot standing on an edge of the visible area is still seen.
bool isWhollyOutside(const engine::Rect& box, const engine::Rect& visible) {
    return box.maxX() < visible.minX() || box.minX() > visible.maxX() ||
           box.maxY() < visible.minY() || box.minY() > visible.maxY();
}

}  // namespace

// Picks one random chain position from each run of three, the last run being shorter when the size
// is no multiple of three. A chain of 7 is split into 0–2, 3–5 and 6, giving three spots, the last
// of them 6.
std::vector<int> GamePlayLayer::chooseConstructionSpots(int chainSize) {
    std::vector<int> spots;
    for (int first = 0; first < chainSize; first += 3) {
        const int last = std::min(first + 3, chainSize) - 1;
        spots.push_back(Utils::randInt(first, last));
    }
    return spots;
}

// Plays the accepted move first and then animates it from `selection`, which still lists the
// chain's cells. The selection is emptied on both paths. When no robot was built, `actions` is
// left as it came, so the caller can still close the move.
void GamePlayLayer::performBuildingRobotActions(Point tapped, Selection& selection,
                                                ActionList& actions) {
    const MoveOutcome outcome = playMove(GameMove::acceptRobot(tapped));
    if (outcome.kind != MoveOutcome::Kind::RobotBuilt) {
        selection.clear();
        return;
    }
    const int chainSize = static_cast<int>(selection.size());
    const std::vector<int> chosen = chooseConstructionSpots(chainSize);
    ActionList vanishing;
    std::vector<Point> spots;
    int member = 0;
    for (const Point& cell : selection) {
        // The counter advances before the check for a missing block, so positions keep matching
        // the chosen spots even when a cell is skipped.
        const bool isSpot = std::find(chosen.begin(), chosen.end(), member++) != chosen.end();
        Block* block = blockAt(cell);
        if (block == nullptr) {
            continue;
        }
        block->unscheduleBlinkAction();
        vanishing.emplace_back(bound(block, block->performDisappearAnimation()));
        if (isSpot) {
            spots.push_back(block->position());
        }
    }

    // The blocks vanish in turn, so their times add up, and the extra frame keeps the sparks from
    // ending first. Six blocks take 1.2 s: 1.2 / 0.014 is cut to 85, and 86 frames last 1.204 s.
    // Ten blocks need 143 frames, which wraps round to frame_9.png.
    const float removal = kDisappearDuration * static_cast<float>(vanishing.size());
    const int frames = static_cast<int>(removal / kConstructionFrameDelay) + 1;
    ActionList sparks;
    sparks.emplace_back(call([] { SoundController::getInstance()->playBuildingRobot(); }));
    for (const Point& spot : spots) {
        engine::Sprite* spark = engine::Sprite::createWithFrameName("frame_1.png");
        spark->setPosition(spot);
        // The spark joins the screen now but stays hidden until its sequence shows it; RemoveSelf
        // takes it away at the end.
        spark->setVisible(false);
        addChild(spark, kSparkZOrder);
        auto* animation =
            engine::Animation::create(constructionFrameNames(frames), kConstructionFrameDelay);
        sparks.emplace_back(
            bound(spark, engine::Sequence::create({engine::Show::create(),
                                                   engine::AnimateFrames::create(animation),
                                                   engine::RemoveSelf::create()})));
    }
    // The vanishings form a sequence and the sparks a group, and both run side by side. What
    // follows, from stopping the sound to the robot's release, waits for the longer of the two.
    ActionList building;
    building.emplace_back(sequenceOf(vanishing));
    building.emplace_back(togetherOf(sparks));
    actions.emplace_back(togetherOf(building));
    actions.emplace_back(call([] { SoundController::getInstance()->stopBuildingRobotSound(); }));
    actions.emplace_back(spawnRobot(outcome));
    // The spent torch block is shown before milestone can add one, so the hint follows both steps.
    torchBlockCounterChange(actions, -1);
    selection.clear();
    milestone(actions, outcome);
    if (tutorial_) {
        tutorial_->newRobotDidRelease();
        actions.emplace_back(call([this] { showInGameTutorial(); }));
    }
}

// Returns the announcement to be queued by the caller: banner and sound together, then the robot
// itself through the other overload. The banner is created and added at once, though its action
// plays later. If it cannot be made, the sound and the robot still come.
engine::IntervalAction* GamePlayLayer::spawnRobot(const MoveOutcome& built) {
    const int type = built.robotType;
    const int id = built.robotVariant;
    AppController* record = AppController::getInstance();
    RobotsReleaseLayer* banner =
        RobotsReleaseLayer::create(AppController::robotTypeStr(type), 1,
                                   record->robotName(type, id), robotPictureName(type, id));
    ActionList announce;
    if (banner != nullptr) {
        banner->setPosition(0, 0);
        addChild(banner, kOverlayZOrder);
        announce.emplace_back(bound(banner, banner->showAndHideAction()));
    }
    const int releasedType = type;
    announce.emplace_back(call([releasedType] {
        SoundController* sound = SoundController::getInstance();
        if (releasedType == 3) {
            sound->playBigRobotReleased();
        } else if (releasedType == 2) {
            sound->playMedRobotReleased();
        } else {
            sound->playSmallRobotReleased();
        }
    }));
    const int releasedId = id;
    return engine::Sequence::create({togetherOf(announce), call([this, releasedType, releasedId] {
                                         spawnRobot(releasedType, releasedId);
                                     })});
}

// Puts one more robot beside the plant and shifts the earlier ones left by its width. Take a plant
// at x 600, 200 wide: a robot 80 wide starts at 400 and rests at 360. One 60 wide then moves it to
// 300 and itself rests at 370, so, measured about their centres, they meet at 340.
void GamePlayLayer::spawnRobot(int type, int id) {
    const std::string name = robotPictureName(type, id);
    // The move that built the robot has already stored its unlock.
    if (builtRobotNames_.insert(name).second) {
        // Each type and id pair is listed once, in order of first appearance, while the row on
        // screen may hold the same robot several times. This is recorded even if the sprite cannot
        // be made.
        distinctRobots_.emplace_back(type, id);
    }
    engine::Sprite* robot = engine::Sprite::createWithFrameName(name);
    if (robot == nullptr) {
        return;
    }
    const float plantX = plant_->position().x;
    const float plantY = plant_->position().y;
    const float plantWidth = plant_->contentSize().width;
    const engine::Size robotSize = robot->contentSize();
    robot->setPosition(plantX - plantWidth, plantY + robotSize.height / 2);
    robot->setOpacity(0);
    addChild(robot, kRobotZOrder);

    const engine::Rect visible = VisibleRect::getVisibleRect();
    // robots_ and robotRests_ run in parallel, entry k of one belonging to entry k of the other,
    // so both are rebuilt together and a dropped robot leaves neither behind.
    std::vector<engine::RefPtr<engine::Sprite>> kept;
    std::vector<Point> keptRests;
    for (std::size_t k = 0; k < robots_.size(); ++k) {
        engine::Sprite* earlier = robots_[k].get();
        // Judged by where the robot is now, not by where it will rest: one that slides out of view
        // stays in the row until the next robot arrives.
        if (isWhollyOutside(earlier->boundingBox(), visible)) {
            earlier->removeFromParent();
            continue;
        }
        const Point rest = robotRests_[k] - Point(robotSize.width, 0);
        slideRobotTo(earlier, rest);
        kept.emplace_back(earlier);
        keptRests.push_back(rest);
    }
    slideRobotTo(robot, robot->position() - Point(robotSize.width / 2, 0));
    robot->runAction(engine::FadeIn::create(1.0f));
    kept.emplace_back(robot);
    // Has to equal the goal of the slide just started, because the next robot's shift is reckoned
    // from it.
    keptRests.push_back(robot->position() - Point(robotSize.width / 2, 0));
    robots_ = std::move(kept);
    robotRests_ = std::move(keptRests);
}

// Slides go to where the robot rests once every earlier slide is done, so robots added in the
// same moment (a restored row) or during a dance still line up side by side: moves given as
// offsets would each start from the same place and overwrite one another. A dance in progress
// gives way to the slide.
void GamePlayLayer::slideRobotTo(engine::Sprite* robot, Point rest) {
    robot->stopActionByTag(kRobotDanceTag);
    robot->stopActionByTag(kRobotSlideTag);
    // A dance cut short can leave the robot tilted or in mid-jump, so it is set upright and back
    // on its line before it slides.
    robot->setRotation(0);
    robot->setPositionY(rest.y);
    engine::IntervalAction* slide = engine::MoveTo::create(1.0f, rest);
    // The tag lets a later slide replace this one and tells performRobotDancing that the robot is
    // busy.
    slide->setTag(kRobotSlideTag);
    robot->runAction(slide);
}

// Rebuilds the row without banners or release sounds by calling the two-number overload directly.
// A key "2_5" gives type 2 and id 5; a missing or non-numeric part counts as 0. Keys are taken in
// order, so the last one ends up nearest the plant.
void GamePlayLayer::constructReleasedRobotsUI() {
    ActionList additions;
    for (const std::string& key : controller_->getReleasedRobots()) {
        const std::vector<std::string> parts = Utils::split(key, '_');
        const int type = parts.empty() ? 0 : std::atoi(parts[0].c_str());
        const int id = parts.size() < 2 ? 0 : std::atoi(parts[1].c_str());
        additions.emplace_back(call([this, type, id] { spawnRobot(type, id); }));
    }
    if (!additions.empty()) {
        runAction(sequenceOf(additions));
    }
}

// Two rounds of swinging take 8 × 0.15 = 1.2 s and the two jumps another 1.2 s. Every rise has an
// equal fall and the last turn is back to 0, so an uninterrupted dance ends where it began. A
// robot 100 high jumps 30 and then 15.
engine::IntervalAction* GamePlayLayer::danceFor(engine::Node* robot) const {
    const float height = robot->contentSize().height;
    ActionList steps;
    for (int round = 0; round < 2; ++round) {
        steps.emplace_back(engine::RotateTo::create(0.15f, -30));
        steps.emplace_back(engine::RotateTo::create(0.15f, 0));
        steps.emplace_back(engine::RotateTo::create(0.15f, 30));
        steps.emplace_back(engine::RotateTo::create(0.15f, 0));
    }
    steps.emplace_back(engine::MoveBy::create(0.4f, Point(0, 0.3f * height)));
    steps.emplace_back(engine::MoveBy::create(0.4f, Point(0, -0.3f * height)));
    steps.emplace_back(engine::MoveBy::create(0.2f, Point(0, 0.15f * height)));
    steps.emplace_back(engine::MoveBy::create(0.2f, Point(0, -0.15f * height)));
    return sequenceOf(steps);
}

// Lets one randomly picked robot dance. The empty check comes first because there would be no
// valid index to draw. A robot already dancing is passed over too, so that two sets of jumps never
// add up.
void GamePlayLayer::performRobotDancing(float) {
    if (robots_.empty()) {
        return;
    }
    const int pick = Utils::randInt(0, static_cast<int>(robots_.size()) - 1);
    engine::Sprite* robot = robots_[pick].get();
    // A robot still sliding into the row sits this round out; its slide would undo the jumps.
    if (robot->actionByTag(kRobotSlideTag) != nullptr ||
        robot->actionByTag(kRobotDanceTag) != nullptr) {
        return;
    }
    engine::IntervalAction* dance = danceFor(robot);
    // Tagged so that slideRobotTo can stop it and the check above can find it.
    dance->setTag(kRobotDanceTag);
    robot->runAction(dance);
}
