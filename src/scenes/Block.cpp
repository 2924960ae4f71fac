/*
 * Draws one block as a stack of child nodes chosen by its model, and animates it. Creation sets
 * size and model, lets drawBlock add the parts, then lets drawSuperBlock swap the gears for the
 * bolt when the model is super; forceRender tears all that down and repeats it. The part pointers
 * do not own their nodes, so they must be cleared whenever the children are removed. Each loop is
 * an action on the block itself, found by its tag, even where it moves a child.
 */
#include "scenes/Block.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/SoundController.h"
#include "app/Utils.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/FilledRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "platform/Fonts.h"

using engine::Color;
using engine::Size;

namespace {

// Scene units that do not scale with the cell: the bolt is 30 wide on a block of any size.
constexpr float kBoltWidth = 30.0f;
constexpr float kLoopStepSeconds = 0.4f;
constexpr float kGearStepDegrees = 30.0f;
constexpr float kBlinkFadeSeconds = 0.2f;
constexpr float kWindUpDistance = 20.0f;
// Blocks are rounded tiles with a corner radius of 12 on a 75-unit cell (the pictures are drawn
// with it). The corner gears are clipped to the largest square inside the rounded tile, whose
// corners lie on the corner arcs: inset by r (1 - 1/sqrt 2).
constexpr float kTileClipInset = 12.0f * (1.0f - 0.70710678f);
constexpr float kPictureCell = 75.0f;
const Color kBlinkWhite(255, 255, 255, 191);

// Fractional seconds, so that blocks made within one second still order by age.
double secondsSince2000() {
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean 1 January 2000. mktime
    // reads them as local time.
    std::tm start{};
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    const std::time_t startTime = std::mktime(&start);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // A double near 8e8 seconds still resolves about a tenth of a microsecond, enough to order
    // blocks made in quick succession.
    return std::chrono::duration<double>(now).count() - static_cast<double>(startTime);
}

// Patterns with a single %d ignore `b`; "block_center_%d_%d.png" with 3 and 2 gives
// "block_center_3_2.png". Text beyond 63 characters is cut off.
std::string formatted(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

engine::Sprite* centredPicture(const std::string& frameName, Size size, Point centre) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameName(frameName);
    sprite->setContentSize(size);
    sprite->setPosition(centre);
    return sprite;
}

Size scaled(Size size, float factor) {
    return {size.width * factor, size.height * factor};
}

}  // namespace

// A failed init gives back the reference that `new` created. On success the autorelease pool holds
// it, so the caller must add the block to a parent or retain it to keep it.
Block* Block::createWithBlockModel(const BlockModel& model, float cellSize) {
    auto* block = new Block();
    if (!block->initWithBlockModel(model, cellSize)) {
        block->release();
        return nullptr;
    }
    block->autorelease();
    return block;
}

bool Block::initWithBlockModel(const BlockModel& model, float cellSize) {
    // The size has to be set before drawing, because drawBlock takes its measurements from
    // contentSize.
    setContentSize(Size(cellSize, cellSize));
    model_ = model;
    cornerGears_.clear();
    drawBlock();
    drawSuperBlock();
    createdMoment_ = secondsSince2000();
    return true;
}

void Block::forceRender() {
    // The turning gears and the blink overlay are about to be removed: their loops move over to
    // the new drawing. The bolt flicker finds the new bolt by itself.
    const bool gearsWereTurning = runningActionCountByTag(kGearRotateActionTag) > 0;
    // Both flags are read before the loops are stopped below, as the tags are the only record that
    // they were running.
    const bool wasBlinking = runningActionCountByTag(kBlinkActionTag) > 0;
    unscheduleGearRotateAction();
    unscheduleBlinkAction();
    removeAllChildren();
    // Must directly follow the removal: the drawing code and the schedule methods take a non-null
    // pointer to mean that the part exists.
    forgetParts();
    drawBlock();
    drawSuperBlock();
    // A super block hides its gears, so a block that has just become super does not get the
    // turning back.
    if (gearsWereTurning && !model_.isSuper) {
        scheduleGearRotateAction();
    }
    if (wasBlinking) {
        scheduleBlinkAction();
    }
}

void Block::forgetParts() {
    background_ = nullptr;
    superPicture_ = nullptr;
    blinkOverlay_ = nullptr;
    bolt_ = nullptr;
    voltage_ = nullptr;
    chainCounter_ = nullptr;
    torch_ = nullptr;
    gear_ = nullptr;
    centerPicture_ = nullptr;
    clip_ = nullptr;
    cornerGears_.clear();
}

void Block::drawBlock() {
    // Colour code 0 draws nothing and leaves every part pointer null, which the other methods
    // check for. Otherwise parts are added to whatever is already there, so old children must be
    // removed first. The order of the calls is the stacking order among parts of equal z.
    if (model_.colorCode == 0) {
        return;
    }
    const Size size = contentSize();
    addBackground(size);
    addSuperPicture(size);
    addChainCounter(size);
    addTorchPicture(size);
    addGears(size);
}

void Block::addBackground(Size size) {
    background_ = centredPicture(formatted("block_base_%d.png", model_.colorCode), size,
                                 Point(size.width / 2, size.height / 2));
    addChild(background_);
}

void Block::addSuperPicture(Size size) {
    const Point centre(size.width / 2, size.height / 2);
    superPicture_ = centredPicture("block_super.png", size, centre);
    // The overlay, bolt and voltage sign are children of this picture, so this one flag shows or
    // hides them together.
    superPicture_->setVisible(model_.isSuper);
    addChild(superPicture_);

    blinkOverlay_ = engine::FilledRect::create(Point(2, 2), Point(size.width - 2, size.height - 2),
                                               kBlinkWhite);
    // Fully transparent until the blink loop fades it in.
    blinkOverlay_->setOpacity(0);
    superPicture_->addChild(blinkOverlay_);

    bolt_ = engine::Sprite::create();
    bolt_->setPosition(0.5f * size.width, 0.8f * size.height);
    superPicture_->addChild(bolt_);
    resetBolt();

    voltage_ = centredPicture("voltage.png", scaled(size, 0.67f), centre);
    superPicture_->addChild(voltage_);
}

void Block::addChainCounter(Size size) {
    chainCounter_ = engine::Label::create("0", Fonts::kNumbers, 20);
    chainCounter_->enableOutline(Color(0, 0, 0, 255), 2);
    chainCounter_->setPosition(size.width / 2, size.height / 2);
    chainCounter_->setVisible(false);
    // With z-order 1 the number stays above the gears, although they are added after it.
    addChild(chainCounter_, 1);
}

void Block::addTorchPicture(Size size) {
    torch_ = centredPicture("block_torch.png", size, Point(size.width / 2, size.height / 2));
    torch_->setVisible(model_.isTorch);
    addChild(torch_);
}

void Block::addGears(Size size) {
    const Point centre(size.width / 2, size.height / 2);
    const std::string gearName = formatted("gear_%d.png", model_.colorCode);
    // On a 75-unit cell the main gear is 67.5 across, the centre picture 54 and each corner gear
    // 40.5.
    const Size gearSize = scaled(size, 0.9f);
    gear_ = centredPicture(gearName, gearSize, centre);
    addChild(gear_);

    const std::string centreName =
        formatted("block_center_%d_%d.png", model_.colorCode, model_.centerPart);
    centerPicture_ = centredPicture(centreName, scaled(gearSize, 0.8f), centre);
    addChild(centerPicture_);

    // Only the part of each corner gear that lies inside the tile shows.
    const float inset = kTileClipInset * size.width / kPictureCell;
    // On a 75-unit cell the inset is about 3.5, which leaves a clip square of about 68.
    clip_ = engine::ClippingRect::create(Size(size.width - 2 * inset, size.height - 2 * inset));
    clip_->setAnchorPoint(Point(0.5f, 0.5f));
    clip_->setPosition(centre);
    addChild(clip_);
    // Positions are relative to the clip, whose origin lies `inset` inside the block. So (-inset,
    // -inset) is the block's own lower left corner, and each gear is centred on a corner of the
    // block.
    const Point corners[] = {Point(-inset, size.height - inset),
                             Point(size.width - inset, size.height - inset), Point(-inset, -inset),
                             Point(size.width - inset, -inset)};
    for (Point corner : corners) {
        engine::Sprite* cornerGear = centredPicture(gearName, scaled(gearSize, 0.6f), corner);
        clip_->addChild(cornerGear);
        cornerGears_.emplace_back(cornerGear);
    }
}

void Block::resetBolt() {
    if (!bolt_) {
        return;
    }
    bolt_->setSpriteFrame("bolt_1.png");
    const Size picture = bolt_->contentSize();
    // Keeps the picture's proportions at the fixed width: a 20 x 40 picture becomes 30 x 60. A
    // picture without width counts as square, which avoids dividing by zero.
    const float aspect = picture.width > 0 ? picture.height / picture.width : 1.0f;
    bolt_->setContentSize(Size(kBoltWidth, kBoltWidth * aspect));
}

void Block::drawSuperBlock() {
    // A set superPicture_ means that drawBlock ran to its end, so the parts below are used without
    // further checks.
    if (!model_.isSuper || !superPicture_) {
        return;
    }
    superPicture_->setVisible(true);
    chainCounter_->setVisible(false);
    resetBolt();
    gear_->setVisible(false);
    centerPicture_->setVisible(false);
    for (const auto& cornerGear : cornerGears_) {
        cornerGear->setVisible(false);
    }
    unscheduleGearRotateAction();
    scheduleBoltAction();
}

void Block::drawColorChainCounter(int count) {
    if (model_.isSuper || !chainCounter_) {
        return;
    }
    chainCounter_->setText(formatted("%d", count));
    chainCounter_->setVisible(true);
}

void Block::hideColorChainCounter() {
    if (model_.isSuper || !chainCounter_) {
        return;
    }
    chainCounter_->setVisible(false);
}

// One repeating action turns all five gears, so a single tag starts, finds and stops them
// together. At 30 degrees every 0.4 s, a full turn takes 4.8 s.
void Block::scheduleGearRotateAction() {
    if (!gear_ || runningActionCountByTag(kGearRotateActionTag) > 0) {
        return;
    }
    std::vector<engine::IntervalAction*> turns;
    turns.push_back(engine::BoundAction::create(
        gear_, engine::RotateBy::create(kLoopStepSeconds, kGearStepDegrees)));
    for (const auto& cornerGear : cornerGears_) {
        turns.push_back(engine::BoundAction::create(
            cornerGear.get(), engine::RotateBy::create(kLoopStepSeconds, kGearStepDegrees)));
    }
    engine::Action* rotation = engine::RepeatForever::create(engine::Together::create(turns));
    rotation->setTag(kGearRotateActionTag);
    runAction(rotation);
}

void Block::unscheduleGearRotateAction() {
    stopAllActionsByTag(kGearRotateActionTag);
}

// Looks bolt_ up at every call, so a flicker that outlives a redraw mirrors the new bolt, or does
// nothing when there is none.
void Block::mirrorBolt() {
    if (bolt_) {
        bolt_->setScaleX(-bolt_->scaleX());
    }
}

void Block::scheduleBoltAction() {
    if (runningActionCountByTag(kBoltActionTag) > 0) {
        return;
    }
    auto mirror = [this] { mirrorBolt(); };
    // Flips the bolt every 0.4 s; two flips make a cycle, which ends with the bolt facing as it
    // began.
    engine::Action* flicker = engine::RepeatForever::create(engine::Sequence::create(
        {engine::CallFunction::create(mirror), engine::Delay::create(kLoopStepSeconds),
         engine::CallFunction::create(mirror), engine::Delay::create(kLoopStepSeconds)}));
    flicker->setTag(kBoltActionTag);
    runAction(flicker);
}

void Block::scheduleBlinkAction() {
    if (!blinkOverlay_ || runningActionCountByTag(kBlinkActionTag) > 0) {
        return;
    }
    engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
        {engine::BoundAction::create(blinkOverlay_, engine::FadeIn::create(kBlinkFadeSeconds)),
         engine::BoundAction::create(blinkOverlay_, engine::FadeOut::create(kBlinkFadeSeconds))}));
    blink->setTag(kBlinkActionTag);
    runAction(blink);
}

void Block::unscheduleBlinkAction() {
    stopAllActionsByTag(kBlinkActionTag);
    // The loop may be stopped in the middle of a fade, so the overlay is set back to transparent
    // by hand.
    if (blinkOverlay_) {
        blinkOverlay_->stopAllActions();
        blinkOverlay_->setOpacity(0);
    }
}

void Block::stopLoopsAndLeave() {
    stopAllActionsByTag(kBoltActionTag);
    stopAllActionsByTag(kGearRotateActionTag);
    // Comes last, because leaving the parent can drop the last reference and destroy the block.
    removeFromParent();
}

std::vector<engine::RefPtr<engine::IntervalAction>> Block::performMergeAnimation(
    Point target, Point ownIndex, Point tappedIndex) {
    // Set when the animation is built, not when it runs, so willRemove() is true from this call
    // on.
    willRemove_ = true;
    const Point from = position();
    const Point away = from - target;
    // copysign yields 1 or -1 and never 0, so a block straight above or below the target still
    // gets a usable side.
    const float sx = std::copysign(1.0f, away.x);
    const float sy = std::copysign(1.0f, away.y);

    // Back away from the target along the line through both, 20 units across (or, in the
    // tapped block's column, 20 units up or down).
    Point windUp(0, kWindUpDistance * sy);
    // `y` is the column here. The second test keeps a vertical line, which has no finite slope,
    // out of the calculation. For `away` = (150, 75) the slope is 0.5 and the wind-up (20, 10);
    // for (-150, 75) it is -0.5 and (-20, 10), so both point away from the target.
    if (ownIndex.y != tappedIndex.y && away.x != 0) {
        const float slope = Utils::linearEquation(from, target).x;
        windUp = Point(kWindUpDistance * sx, kWindUpDistance * sx * slope);
    }
    const float tilt = Utils::getAngleBetweenVectors(away, Point(sx, 0));

    // The RefPtrs keep the autoreleased actions alive until the caller gets round to running the
    // later phases.
    std::vector<engine::RefPtr<engine::IntervalAction>> phases;
    phases.emplace_back(engine::Together::create({engine::MoveBy::create(0.1f, windUp),
                                                  engine::RotateBy::create(0.1f, tilt),
                                                  engine::ScaleTo::create(0.1f, 0.8f)}));
    // The sound starts together with the flight. MoveTo ends exactly on the target, wherever the
    // wind-up left the block.
    phases.emplace_back(engine::Together::create(
        {engine::MoveTo::create(0.2f, target), engine::CallFunction::create([] {
             SoundController::getInstance()->playBlockMerging();
         })}));
    // A phase of its own, so that the caller can let every merging block land before any is
    // removed. It captures `this`: the block has to live until it runs.
    phases.emplace_back(engine::CallFunction::create([this] { stopLoopsAndLeave(); }));
    return phases;
}

engine::IntervalAction* Block::performDisappearAnimation() {
    willRemove_ = true;
    // The removal closes the sequence, once the block has shrunk to nothing.
    return engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f),
         engine::CallFunction::create([this] { stopLoopsAndLeave(); })});
}
