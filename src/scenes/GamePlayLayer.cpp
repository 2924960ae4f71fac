/*
 * Builds the game screen and fills it with the state of the controller. create() prepares the
 * controller, the atlas holds, the touch listener and the dance timer; the visible nodes come
 * later, in onEnter(), where each step may measure nodes placed by the step before it. Blocks on
 * the board are direct children of the screen and are found again by a tag computed from their
 * cell, so no separate list of them is kept here. Effects are gathered in action lists and run as
 * one sequence, while onExit() drops the controller and the views that the screen holds.
 */
#include "scenes/GamePlayLayer.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/AppController.h"
#include "app/GameApp.h"
#include "app/Palette.h"
#include "app/SoundController.h"
#include "app/SoundNames.h"
#include "app/Subroutine.h"
#include "app/TutorialController.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/actions/BounceOut.h"
#include "engine/actions/BoundAction.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Together.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/FilledRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextRenderer.h"
#include "platform/Fonts.h"
#include "scenes/Block.h"
#include "scenes/BoardCell.h"
#include "scenes/SettingsLayer.h"
#include "scenes/Shape.h"
#include "scenes/StoreNotice.h"

namespace {

const engine::Color kWhite(255, 255, 255, 255);
const engine::Color kBlack(0, 0, 0, 255);

constexpr const char* kCenterPartEvent = "notification_select_center_part";
// Key under which init() schedules the dance and onExit() unschedules it; both must use the same
// name or the timer would not be found.
constexpr const char* kDanceSchedule = "robot_dance";
constexpr float kDanceInterval = 10.0f;
// The slots lie in the middle of the upper 300 units of a 400 unit tray, so their centres are at y
// = 400 - 300 / 2 = 250.
constexpr float kTrayHeight = 400.0f;
constexpr float kTrayAreaHeight = 300.0f;
constexpr float kTorchIconScale = 0.8f;
// Direct children of the screen stack as follows: frame and tray panel 0, cells 1, blocks, banners
// and shapes sliding in 2, resting shapes 3, tunnel 4, torch icon 5. A new view has to fit into
// this order.
constexpr int kTorchIconZOrder = 5;
constexpr int kTrayShapeZOrder = 3;
constexpr int kSlidingShapeZOrder = 2;
constexpr float kTunnelPulseSeconds = 0.4f;
constexpr float kShapeSlideSeconds = 0.3f;
constexpr int kBlockZOrder = 2;

const char* const kAtlases[] = {"block-0001.plist", "game_play-0001.plist", "robots-0001.plist",
                                "gear_extension-0001.plist"};
// The construction sparks, drawn only while a robot is built.
constexpr const char* kSparksAtlas = "animation_construct-0001.plist";

// Text sizes of the screen's own labels.
constexpr float kTutorialTextSize = 24.0f;
constexpr float kTitleTextSize = 30.0f;
constexpr float kCounterTextSize = 50.0f;

engine::TextStyle textStyle(const char* fontFile, float size) {
    engine::TextStyle style;
    style.fontFile = fontFile;
    style.fontSize = size;
    return style;
}

std::string decimal(int value) {
    return std::to_string(value);
}

// The panel the tray's shapes rest on, centred on the slots and as wide as the tray: two rounded
// ends, and between them the straight middle in the end picture's colours (a white face in a
// grey rim over a grey lip), so the corners keep their radius on every width.
constexpr float kTrayPanelHeight = 202.0f;
constexpr float kTrayPanelEnd = 40.0f;
constexpr float kTrayPanelOverlap = 3.0f;
constexpr float kTrayPanelRim = 2.0f;
constexpr float kTrayPanelLip = 8.0f;
const engine::Color kTrayPanelGrey(206, 214, 222, 255);
const engine::Color kTrayPanelFace(255, 255, 255, 255);

// The steel rim around the board: four rounded corners (the right ones mirrored) and plain
// strips between them, drawn over the corners' inner edges so no filtered seam shows. The
// cells' own pictures fill the board inside the rim, so nothing is drawn twice under them.
constexpr float kBoardRim = 12.0f;
constexpr float kBoardLip = 6.0f;
constexpr float kRimOverlap = 2.0f;
const engine::Color kBoardRimFace(211, 218, 225, 255);
const engine::Color kBoardRimLip(150, 162, 175, 255);

// Places a corner by its lower left point. Mirroring flips the picture around that anchor, so a
// mirrored corner extends to the left of `at`; callers therefore pass the outer right edge for it.
engine::Sprite* rimCorner(const char* frameName, Point at, bool mirrored) {
    engine::Sprite* corner = engine::Sprite::createWithFrameName(frameName);
    corner->setAnchorPoint({0, 0});
    corner->setPosition(at);
    if (mirrored) {
        corner->setScaleX(-1);
    }
    return corner;
}

// Takes the rectangle of the cells and builds the rim outside it. The result is added at z-order 0
// and the cells at 1, so the strips that reach 2 units into the board at its top and bottom are
// covered by the cells.
engine::Node* createBoardFrame(engine::Rect board) {
    auto* frame = engine::Node::create();
    const float left = board.origin.x;
    const float right = left + board.size.width;
    const float bottom = board.origin.y;
    const float top = bottom + board.size.height;
    // The lip hangs below the rim: with the board's bottom at 300, the rim ends at 288 and the lip
    // at 282. The bottom corners start at the lip's lower edge because their picture covers both.
    const float lipBottom = bottom - kBoardRim - kBoardLip;
    // The corners have to be added before the strips, since children of equal z-order are drawn in
    // the order they were added.
    frame->addChild(rimCorner("board_frame_corner_top.png", Point(left - kBoardRim, top), false));
    frame->addChild(rimCorner("board_frame_corner_top.png", Point(right + kBoardRim, top), true));
    frame->addChild(
        rimCorner("board_frame_corner_bottom.png", Point(left - kBoardRim, lipBottom), false));
    frame->addChild(
        rimCorner("board_frame_corner_bottom.png", Point(right + kBoardRim, lipBottom), true));
    const float innerLeft = left - kRimOverlap;
    const float innerRight = right + kRimOverlap;
    frame->addChild(engine::FilledRect::create(Point(innerLeft, top - kRimOverlap),
                                               Point(innerRight, top + kBoardRim), kBoardRimFace));
    // The side strips end exactly at the board's edge, since innerLeft + 2 is `left` again, and
    // run 2 units past its top and bottom to overlap the horizontal strips.
    frame->addChild(engine::FilledRect::create(Point(left - kBoardRim, bottom - kRimOverlap),
                                               Point(innerLeft + kRimOverlap, top + kRimOverlap),
                                               kBoardRimFace));
    frame->addChild(
        engine::FilledRect::create(Point(innerRight - kRimOverlap, bottom - kRimOverlap),
                                   Point(right + kBoardRim, top + kRimOverlap), kBoardRimFace));
    frame->addChild(engine::FilledRect::create(Point(innerLeft, bottom - kBoardRim),
                                               Point(innerRight, bottom + kRimOverlap),
                                               kBoardRimFace));
    frame->addChild(engine::FilledRect::create(
        Point(innerLeft, lipBottom), Point(innerRight, bottom - kBoardRim), kBoardRimLip));
    return frame;
}

// `width` is the full panel with both ends, and `centreY` the height of the slot centres. The
// panel's origin is its lower left corner, hence the shift down by half its height; the 8 is the
// same side margin the slots are laid out with.
engine::Node* createTrayPanel(float width, float centreY) {
    auto* panel = engine::Node::create();
    panel->setContentSize(engine::Size(width, kTrayPanelHeight));
    panel->setPosition(8, centreY - kTrayPanelHeight / 2);
    engine::Sprite* left = engine::Sprite::createWithFrameName("tray_panel_end.png");
    left->setAnchorPoint({0, 0});
    panel->addChild(left);
    engine::Sprite* right = engine::Sprite::createWithFrameName("tray_panel_end.png");
    right->setAnchorPoint({0, 0});
    // Flipped around its left edge, the right end fills the space from width - 40 to width.
    right->setPosition(width, 0);
    right->setScaleX(-1);
    panel->addChild(right);
    // The middle is drawn over the inner edge of each end: a scaled picture's edge pixels are
    // filtered against the transparent atlas around them and would show as a seam.
    const float middleLeft = kTrayPanelEnd - kTrayPanelOverlap;
    // For a panel 624 wide the middle runs from 37 to 587, which is 3 units over each 40 unit end.
    const float middleRight = width - kTrayPanelEnd + kTrayPanelOverlap;
    // Grey goes first over the full height and white on top of it from 8 to 200, which leaves an 8
    // unit lip below and a 2 unit rim above.
    panel->addChild(engine::FilledRect::create(
        Point(middleLeft, 0), Point(middleRight, kTrayPanelHeight), kTrayPanelGrey));
    panel->addChild(engine::FilledRect::create(Point(middleLeft, kTrayPanelLip),
                                               Point(middleRight, kTrayPanelHeight - kTrayPanelRim),
                                               kTrayPanelFace));
    return panel;
}

}  // namespace

// One mark for each slot. spawnShapes() fills only slots marked true and clears the mark when it
// puts a shape there.
std::vector<bool> GamePlayLayer::mShapePositionsAvailable(3, true);

// Returns an autoreleased layer, so the caller must add or retain it to keep it. When init()
// fails, the reference from `new` is released here and the caller gets nullptr.
GamePlayLayer* GamePlayLayer::create() {
    auto* layer = new (std::nothrow) GamePlayLayer();
    if (layer == nullptr) {
        return nullptr;
    }
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Defined here rather than in the header, which only forward-declares several of the classes its
// RefPtr members hold; releasing them needs the full types.
GamePlayLayer::~GamePlayLayer() = default;

// Covers the same atlases that init() takes hold of, the sparks included. An atlas added to one
// place should be added to the other, or it will be decoded only when the screen is created.
void GamePlayLayer::prefetchAtlases() {
    for (const char* atlas : kAtlases) {
        engine::SpriteFrameCache::shared().prefetchFramesFromFile(atlas);
    }
    engine::SpriteFrameCache::shared().prefetchFramesFromFile(kSparksAtlas);
}

void GamePlayLayer::prepareText() {
    engine::TextRenderer& text = engine::TextRenderer::shared();
    // The pairs of font and size are those the labels use: the number font at 30 for titles and
    // the torch count and at 50 for score and days. A label with a new size needs its size added
    // here too.
    for (const float size : {kTitleTextSize, kCounterTextSize}) {
        text.render("x 0123456789", textStyle(Fonts::kNumbers, size));
    }
    for (const float size : {kTutorialTextSize, kTitleTextSize}) {
        text.render("日経過", textStyle(Fonts::kText, size));
    }
}

// Does what must be ready before the layer enters the stage. The controller has to exist by then,
// because the building steps read the board size, the score and the stock from it without a null
// check.
bool GamePlayLayer::init() {
    if (!BaseLayer::initWithColor(Palette::kBackground)) {
        return false;
    }
    // The holds come before any sprite is made, since the sprites are created from frame names
    // that these atlases supply.
    for (const char* atlas : kAtlases) {
        atlases_.add(atlas);
    }
    sparks_.add(kSparksAtlas);
    // The marks are static and outlive a screen. Without this reset, slots still occupied when the
    // last game ended would stay empty in the new one.
    mShapePositionsAvailable.assign(3, true);
    cellSize_ = kCellSize;
    controller_ = GamePlayController::create();
    if (!controller_) {
        return false;
    }
    installTouchListener();
    schedule(
        kDanceSchedule, [this](float elapsed) { performRobotDancing(elapsed); }, kDanceInterval);
    return true;
}

void GamePlayLayer::installTouchListener() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    // One finger plays at a time: a second finger while a shape is held would take the
    // selection from the first and leave its shape stranded on the board.
    touchListener_->began = [this](const engine::Touch& touch) {
        // The held finger is tested first, so onTouchBegan() never sees a second touch and cannot
        // change the selection. A touch that it refuses leaves activeTouch_ at kNoTouch, and the
        // next finger can try again.
        if (activeTouch_ != kNoTouch || !onTouchBegan(touch)) {
            return false;
        }
        activeTouch_ = touch.id();
        return true;
    };
    touchListener_->moved = [this](const engine::Touch& touch) {
        if (touch.id() == activeTouch_) {
            onTouchMoved(touch);
        }
    };
    touchListener_->ended = [this](const engine::Touch& touch) {
        if (touch.id() == activeTouch_) {
            // The finger is given up before the handler runs, so whatever the handler does, the
            // screen is already free to accept the next touch.
            activeTouch_ = kNoTouch;
            onTouchEnded(touch);
        }
    };
    touchListener_->cancelled = [this](const engine::Touch& touch) {
        if (touch.id() == activeTouch_) {
            activeTouch_ = kNoTouch;
            onTouchCancelled(touch);
        }
    };
    engine::EventDispatcher::shared().addTouchListener(touchListener_.get(), this);
}

// Building happens once; a repeated entry stops at the built_ test.
void GamePlayLayer::onEnter() {
    BaseLayer::onEnter();
    if (built_) {
        return;
    }
    built_ = true;
    // The order matters. constructUI() makes the tray, the banners and the tunnel that the next
    // steps measure; the board must hold its blocks before restorePreviousGameData() looks them
    // up, and spawnShapes() needs the slot centres.
    constructUI();
    constructShapesContainerUI();
    constructTorchBlockCounter();
    constructBoardUI();
    constructReleasedRobotsUI();
    restorePreviousGameData();
    spawnShapes();
    showInGameTutorial();
    showTutorial();
    if (AppController::getInstance()->shouldShowReviewPopup()) {
        Utils::requestToReview();
    }
    centerPartListener_ = engine::EventDispatcher::shared().addCustomListener(
        kCenterPartEvent, [this](engine::CustomEvent&) { updateAllBlocksCenterpart(); }, this);
}

// Stops the dance timer and the event listener before dropping what their callbacks use, since
// updateAllBlocksCenterpart() reads the controller. After this the screen has no controller, and
// methods that ask it for anything must not be called.
void GamePlayLayer::onExit() {
    unschedule(kDanceSchedule);
    if (centerPartListener_ != nullptr) {
        engine::EventDispatcher::shared().removeCustomListener(centerPartListener_);
        centerPartListener_ = nullptr;
    }
    trayShapes_.clear();
    robots_.clear();
    robotRests_.clear();
    selectedShape_.reset();
    tappedBlock_.reset();
    controller_.reset();
    tutorial_.reset();
    BaseLayer::onExit();
}

Shape* GamePlayLayer::trayShape(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(trayShapes_.size())) {
        return nullptr;
    }
    return trayShapes_[slot].get();
}

// Cells are (row, column), so cell.y moves right and cell.x moves down from the top left corner.
// With a pitch of 79, cell (1, 2) has its centre at boardLeft_ + 158 + 37.5 and boardTop_ - 79 -
// 37.5.
Point GamePlayLayer::cellCentre(Point cell) const {
    return {boardLeft_ + kCellPitch * cell.y + kCellSize / 2,
            boardTop_ - kCellPitch * cell.x - kCellSize / 2};
}

// Searches all children, because a cell may briefly have two blocks with the same tag, one leaving
// and one that replaces it. The cast rules out other kinds of node that happen to carry the same
// tag.
Block* GamePlayLayer::blockAt(Point cell) const {
    const int tag = Utils::convertMatrixIndexToVectorIndex(cell, controller_->getBoardSize());
    for (engine::Node* child : children()) {
        if (child->tag() != tag) {
            continue;
        }
        auto* block = dynamic_cast<Block*>(child);
        if (block != nullptr && !block->willRemove()) {
            return block;
        }
    }
    return nullptr;
}

float GamePlayLayer::trayScale(const ShapeModel& model) {
    // Counts the positions of the box, holes included: a 2 by 2 box gives 4 and is shrunk, a 1 by
    // 2 box gives 2 and keeps its full size.
    return model.rows * model.columns >= 3 ? 0.75f : 1.0f;
}

void GamePlayLayer::constructUI() {
    const float width = VisibleRect::width();
    const float top = VisibleRect::top().y;

    trayContainer_ = Utils::createBatchedLayerColor(engine::Color(0, 0, 0, 0), width, kTrayHeight);
    trayContainer_->setPosition(0, 0);
    addChild(trayContainer_.get(), 2);

    // The banners must exist before the store notice and the plant, which both stand on a banner's
    // top edge.
    layOutBanners();
    addChild(createStoreNotice(), kStoreNoticeZOrder);

    plant_ = engine::Sprite::createWithFrameName("zelbrin.png");
    plant_->setAnchorPoint({1, 0});
    plant_->setPosition(VisibleRect::right().x,
                        daysBanner_->position().y + daysBanner_->contentSize().height);
    addChild(plant_.get(), 0);

    tunnel_ = engine::Sprite::createWithFrameName("tunnel.png");
    tunnel_->setAnchorPoint({1, 0.5f});
    tunnel_->setPosition(VisibleRect::right().x, 242);
    // Even while hidden, the tunnel counts for the layout: constructBoardUI() takes its upper edge
    // as the lower limit of the space for the board.
    tunnel_->setVisible(false);
    addChild(tunnel_.get(), 4);

    menuButton_ = Subroutine::myButton(
        VisibleRect::rightTop() - Point(32, 32),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnSettingsPressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "btn_menu.png", "", "", engine::TextureSource::SpriteFrame);
    menuButton_->setAnchorPoint({1, 1});
    addChild(menuButton_.get(), 0);

    // Hangs 16 units below the menu button. Both buttons are anchored at their top right corner,
    // so the menu button's y is its top edge and its height has to be subtracted as well.
    shareButton_ = Subroutine::myButton(
        Point(menuButton_->position().x,
              menuButton_->position().y - (menuButton_->contentSize().height + 16)),
        [this](engine::Button* sender, engine::TouchEventType type) {
            btnSharePressed(sender, type);
        },
        SoundNames::kButtonTap, 0, "btn_camera.png", "", "", engine::TextureSource::SpriteFrame);
    shareButton_->setAnchorPoint({1, 1});
    addChild(shareButton_.get(), 0);

    tutorial_ = TutorialController::create();

    tutorialLabel_ = engine::Label::create("", Fonts::kText, kTutorialTextSize);
    tutorialLabel_->setTextColor(Palette::kPanelText);
    tutorialLabel_->setAnchorPoint({0, 0});
    tutorialLabel_->setPosition(48, top - 200);
    addChild(tutorialLabel_.get(), 4);
}

// Just above the score and the days, over the foot of the plant.
engine::Node* GamePlayLayer::createStoreNotice() {
    StoreNotice* notice = StoreNotice::create(VisibleRect::width());
    notice->setPosition(0, scoreBanner_->position().y + scoreBanner_->contentSize().height);
    return notice;
}

// A banner is a plain node holding its coloured rectangle and its texts side by side: colours
// cascade to children, so texts placed inside the rectangle itself would take on its tint.
engine::Node* GamePlayLayer::createBanner(engine::Color color, float width, float height) {
    engine::Node* banner = engine::Node::create();
    banner->setAnchorPoint({0, 0});
    banner->setContentSize(engine::Size(width, height));
    banner->addChild(Utils::createBatchedLayerColor(color, width, height));
    return banner;
}

// Reads the score and the step counter, so the controller must be set. The two banners split the
// width in half and share one y, 450 below the top; the board, the plant and the store notice are
// placed relative to them.
void GamePlayLayer::layOutBanners() {
    const float width = VisibleRect::width();
    const float top = VisibleRect::top().y;
    const float bannerWidth = width / 2;
    // On frames wider than the design the banners keep the design's height: taller ones would
    // lift the plant onto the share button and leave no room for the hint under them.
    const float bannerHeight = 0.32f * std::min(width, GameApp::kDesignSize.width) / 2;

    scoreBanner_ = createBanner(Palette::kTeal, bannerWidth, bannerHeight);
    scoreBanner_->setPosition(0, top - 450);
    addChild(scoreBanner_.get(), 2);
    auto* scoreTitle = engine::Label::create("Score", Fonts::kNumbers, kTitleTextSize);
    scoreTitle->setTextColor(kWhite);
    scoreTitle->setAnchorPoint({0.5f, 1});
    scoreTitle->setPosition(bannerWidth / 2, bannerHeight - 4);
    scoreBanner_->addChild(scoreTitle);

    daysBanner_ = createBanner(kWhite, bannerWidth, bannerHeight);
    daysBanner_->setPosition(width / 2, scoreBanner_->position().y);
    addChild(daysBanner_.get(), 2);
    auto* daysTitle = engine::Label::create("Days", Fonts::kNumbers, kTitleTextSize);
    daysTitle->setTextColor(Palette::kTeal);
    daysTitle->setAnchorPoint({0.5f, 1});
    daysTitle->setPosition(bannerWidth / 2, bannerHeight - 4);
    daysBanner_->addChild(daysTitle);

    scoreLabel_ =
        engine::Label::create(decimal(controller_->getScore()), Fonts::kNumbers, kCounterTextSize);
    scoreLabel_->setTextColor(kWhite);
    scoreLabel_->setAnchorPoint({0.5f, 0});
    scoreLabel_->setPosition(bannerWidth / 2, 6);
    scoreBanner_->addChild(scoreLabel_.get());

    // The controller's step counter is the number shown as days.
    dayLabel_ = engine::Label::create(decimal(controller_->getStepCounter()), Fonts::kNumbers,
                                      kCounterTextSize);
    dayLabel_->setTextColor(Palette::kTeal);
    dayLabel_->setAnchorPoint({0.5f, 0});
    dayLabel_->setPosition(bannerWidth / 2, 6);
    daysBanner_->addChild(dayLabel_.get());
}

void GamePlayLayer::constructShapesContainerUI() {
    // With a screen 640 wide, each slot is 208 wide and the centres are at x = 112, 320 and 528.
    const float slotWidth = (VisibleRect::width() - 16) / 3;
    slotCentres_.clear();
    for (int slot = 0; slot < 3; ++slot) {
        const Point inTray(8 + slotWidth * (slot + 0.5f), kTrayHeight - kTrayAreaHeight / 2);
        // The shapes are children of the screen and not of the tray container, so the centres are
        // converted into the screen's own coordinates.
        slotCentres_.push_back(convertToNodeSpace(trayContainer_->convertToWorldSpace(inTray)));
    }
    addChild(createTrayPanel(VisibleRect::width() - 16, slotCentres_.front().y), 0);
}

void GamePlayLayer::constructTorchBlockCounter() {
    const float top = VisibleRect::top().y;
    ShapeModel torch = ShapeModel::torchBlock();
    torchIcon_ = Shape::createWithShapeModel(torch, kCellSize);
    torchIcon_->setAnchorPoint({0.5f, 0.5f});
    torchIcon_->setScale(kTorchIconScale);
    const Point iconPosition(kCellSize * 0.5f + 8, top - kCellSize - 16);
    torchIcon_->setPosition(iconPosition);
    torchIcon_->setPlacementPos(iconPosition);
    addChild(torchIcon_.get(), kTorchIconZOrder);

    // The stock of torch blocks comes from getTouchBlockCounter(), despite its name.
    torchCountLabel_ = engine::Label::create("x " + decimal(controller_->getTouchBlockCounter()),
                                             Fonts::kNumbers, kTitleTextSize);
    torchCountLabel_->setTextColor(kBlack);
    torchCountLabel_->setAnchorPoint({0, 0});
    torchCountLabel_->setPosition(iconPosition.x + kCellSize * 0.5f + 32, iconPosition.y);
    addChild(torchCountLabel_.get(), 0);

    // A game that starts with no torch blocks shows the hint at once, unless it is already up. The
    // list is checked because the hint may add no action, and an empty sequence is not run.
    if (controller_->getTouchBlockCounter() == 0 && !torchHintShown_) {
        ActionList hint;
        showRobotWhenTouchTorchBlock(hint);
        if (!hint.empty()) {
            runAction(sequenceOf(hint));
        }
    }
}

// Lays out the frame, a cell for every position and a block for each coloured one. Board size is
// given as (rows, columns) in x and y. Gaps lie only between cells, so 7 columns take 7 * 75 + 6 *
// 4 = 549 units.
void GamePlayLayer::constructBoardUI() {
    const Point size = controller_->getBoardSize();
    const int rows = static_cast<int>(size.x);
    const int columns = static_cast<int>(size.y);
    const float boardWidth = columns * kCellSize + (columns - 1) * kCellGap;
    const float boardHeight = rows * kCellSize + (rows - 1) * kCellGap;

    boardLeft_ = (VisibleRect::width() - boardWidth) / 2;
    const float bannersY = scoreBanner_->position().y;
    const float tunnelY = tunnel_->position().y;
    const float tunnelHeight = tunnel_->contentSize().height;
    // Centres the board between the banners' lower edge and the tunnel's upper edge. If that space
    // is 450 high and the board 391, a margin of 29.5 is left above and below.
    boardTop_ = bannersY - ((bannersY - tunnelY - tunnelHeight / 2) - boardHeight) / 2;
    boardRect_ = engine::Rect(boardLeft_, boardTop_ - boardHeight, boardWidth, boardHeight);

    addChild(createBoardFrame(boardRect_), 0);

    AppController* record = AppController::getInstance();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Point cell(static_cast<float>(row), static_cast<float>(column));
            auto* boardCell = BoardCell::create(kCellSize);
            boardCell->setAnchorPoint({0.5f, 0.5f});
            boardCell->setPosition(cellCentre(cell));
            addChild(boardCell, 1);
            const int color = controller_->colorBlock(cell);
            // A colour of 0 or less stands for an empty cell, which shows just its background.
            if (color > 0) {
                BlockModel model{color, controller_->isSuperBlock(cell), false,
                                 record->getSelectedCenterPartWithColorCode(color)};
                createBoardBlock(model, cell);
            }
        }
    }
}

// The tag set here is the one blockAt() searches for, so a block added without it would not be
// found. Returns nullptr, with nothing added, when the block cannot be made; otherwise the node
// tree owns the block.
Block* GamePlayLayer::createBoardBlock(const BlockModel& model, Point cell) {
    Block* block = Block::createWithBlockModel(model, cellSize_);
    if (block == nullptr) {
        return nullptr;
    }
    block->setAnchorPoint({0.5f, 0.5f});
    block->setPosition(cellCentre(cell));
    block->setTag(Utils::convertMatrixIndexToVectorIndex(cell, controller_->getBoardSize()));
    addChild(block, kBlockZOrder);
    return block;
}

// Puts the length of a chain on one of its blocks and brings the gears of all its blocks into
// step. Gears stop right away, while the list is being built; they start again together when the
// caller runs `actions`, so a list that is never run leaves them still.
void GamePlayLayer::showChain(const Chain& chain, ActionList& actions) {
    std::vector<Block*> blocks;
    ActionList restarts;
    Block* counterBlock = nullptr;
    for (const Point& cell : chain) {
        Block* block = blockAt(cell);
        if (block == nullptr) {
            continue;
        }
        blocks.push_back(block);
        block->unscheduleGearRotateAction();
        // The action may run after the block has left the board, so it keeps a reference of its
        // own.
        engine::RefPtr<Block> kept(block);
        restarts.emplace_back(call([kept] { kept->scheduleGearRotateAction(); }));
        // The oldest block carries the counter. When several have the same age, the first in the
        // chain's order wins, because the comparison is strict.
        if (counterBlock == nullptr || block->getCreatedMomentInSecondsSince2000() <
                                           counterBlock->getCreatedMomentInSecondsSince2000()) {
            counterBlock = block;
        }
    }
    for (Block* block : blocks) {
        if (block == counterBlock) {
            // The number is the chain's size according to the controller, even if a cell of it has
            // no block on screen.
            block->drawColorChainCounter(static_cast<int>(chain.size()));
        } else {
            block->hideColorChainCounter();
        }
    }
    if (!restarts.empty()) {
        actions.emplace_back(togetherOf(restarts));
    }
}

// Redraws the chain counters and gear movement from the controller's current chains. It changes no
// game state, which lets updateAllBlocksCenterpart() call it again during a game.
void GamePlayLayer::restorePreviousGameData() {
    const ChainSet chains = controller_->getColorChains();
    ActionList groups;
    for (const Chain& chain : chains) {
        showChain(chain, groups);
    }
    if (controller_->hasColorChainGreaterThanLimit(chains, GamePlayController::kLongChain)) {
        SoundController::getInstance()->playGearRotating();
    }
    if (!groups.empty()) {
        runAction(sequenceOf(groups));
    }
}

// Each new shape runs its own slide, after the tunnel pulse and the slides of the shapes before
// it, so that a touch on a shape still sliding in stops it where it is. It slides beneath the
// shapes already resting in the tray and takes their z-order once it has arrived.
void GamePlayLayer::spawnShapes() {
    if (gameOver_) {
        return;
    }
    if (trayShapes_.size() < 3) {
        trayShapes_.resize(3);
    }
    const std::vector<ShapeModel> models = controller_->getReleasedShapes();
    // Slides follow one another: three free slots start at 0.4, 0.7 and 1.0 s, and the last shape
    // arrives at 1.3 s. Only slots that get a shape move the start on, so a single new shape
    // begins at 0.4 s whichever slot it fills.
    float start = kTunnelPulseSeconds;
    for (int slot = 0; slot < 3; ++slot) {
        // The models are indexed by slot, so an occupied slot is skipped without shifting the
        // others.
        if (!mShapePositionsAvailable[slot] || slot >= static_cast<int>(models.size())) {
            continue;
        }
        Shape* shape = Shape::createWithShapeModel(models[slot], kCellSize);
        if (shape == nullptr) {
            continue;
        }
        const Point centre = slotCentres_[slot];
        shape->setAnchorPoint({0.5f, 0.5f});
        shape->setScale(trayScale(models[slot]));
        // Starts two screen widths to the right of its slot, out of view for all three slots.
        shape->setPosition(centre.x + 2 * VisibleRect::width(), centre.y);
        shape->setPlacementPos(centre);
        addChild(shape, kSlidingShapeZOrder);
        mShapePositionsAvailable[slot] = false;
        trayShapes_[slot] = shape;
        // The shape owns its slide, so the call may use it without holding a reference.
        shape->runAction(engine::Sequence::create(
            {engine::Delay::create(start),
             engine::BounceOut::create(engine::MoveTo::create(kShapeSlideSeconds, centre)),
             call([shape] { shape->setZOrder(kTrayShapeZOrder); })}));
        start += kShapeSlideSeconds;
    }
    // The start time is unchanged when no slot was filled, so the exact comparison of floats is
    // reliable, and the tunnel does not pulse for nothing.
    if (start == kTunnelPulseSeconds) {
        return;
    }
    tunnel_->runAction(engine::BounceOut::create(
        engine::Sequence::create({engine::ScaleTo::create(kTunnelPulseSeconds / 2, 1.1f),
                                  engine::ScaleTo::create(kTunnelPulseSeconds / 2, 1.0f)})));
}

// Applies the centre parts now chosen in AppController to the board blocks and to all shapes on
// the screen, the torch icon included. Models are copied, changed and set back.
void GamePlayLayer::updateAllBlocksCenterpart() {
    AppController* record = AppController::getInstance();
    // Walks a copy of the child list, so that children added or removed while blocks are drawn
    // again cannot upset the loop.
    const std::vector<engine::Node*> snapshot = children();
    for (engine::Node* child : snapshot) {
        if (auto* block = dynamic_cast<Block*>(child)) {
            BlockModel model = block->getModel();
            model.centerPart = record->getSelectedCenterPartWithColorCode(model.colorCode);
            block->setModel(model);
            block->forceRender();
        } else if (auto* shape = dynamic_cast<Shape*>(child)) {
            ShapeModel model = shape->getModel();
            for (BlockModel& block : model.blocks) {
                // Positions with colour 0 are holes in the shape and get no centre part.
                if (block.colorCode != 0) {
                    block.centerPart = record->getSelectedCenterPartWithColorCode(block.colorCode);
                }
            }
            shape->setModel(model);
        }
    }
    // The chain counters and gear rotation are set up again once the blocks have been redrawn.
    restorePreviousGameData();
}

void GamePlayLayer::btnSettingsPressed(engine::Ref*, engine::TouchEventType) {
    openSettingsLayer();
}

void GamePlayLayer::openSettingsLayer() {
    // The settings layer is created only in the callback, once its atlases are ready, and nothing
    // is added if it cannot be created.
    opening_.start(SettingsLayer::atlases(), [this] {
        if (SettingsLayer* settings = SettingsLayer::create()) {
            addChild(settings, kOverlayZOrder);
        }
    });
}

void GamePlayLayer::btnSharePressed(engine::Ref*, engine::TouchEventType type) {
    // A button reports several stages of a touch; acting on the release alone gives one share
    // request for each tap.
    if (type == engine::TouchEventType::Ended) {
        Utils::requestToShare();
    }
}

// The raw pointers are borrowed from `actions`, whose references keep the actions alive while the
// sequence is put together. Callers above test for an empty list first.
engine::IntervalAction* GamePlayLayer::sequenceOf(const ActionList& actions) {
    std::vector<engine::IntervalAction*> raw;
    raw.reserve(actions.size());
    for (const auto& action : actions) {
        raw.push_back(action.get());
    }
    return engine::Sequence::create(raw);
}

// Like sequenceOf(), but all the actions start at the same moment; showChain() relies on this to
// restart the gears in step.
engine::IntervalAction* GamePlayLayer::togetherOf(const ActionList& actions) {
    std::vector<engine::IntervalAction*> raw;
    raw.reserve(actions.size());
    for (const auto& action : actions) {
        raw.push_back(action.get());
    }
    return engine::Together::create(raw);
}

engine::IntervalAction* GamePlayLayer::bound(engine::Node* target, engine::IntervalAction* action) {
    return engine::BoundAction::create(target, action);
}

// Wraps a function as an action that can stand in a list between timed ones. The function runs
// later, so whatever it captures must still be alive then.
engine::IntervalAction* GamePlayLayer::call(std::function<void()> function) {
    return engine::CallFunction::create(std::move(function));
}
