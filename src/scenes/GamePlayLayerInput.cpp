// The game screen's touch handling: picking, dragging, dropping and returning tray shapes, the
// colour rotation of a tapped shape, and taps on board blocks.

#include <cmath>
#include <cstdint>

#include "app/SoundController.h"
#include "app/TutorialController.h"
#include "app/Utils.h"
#include "engine/actions/CallFunction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "scenes/Block.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/Shape.h"

namespace {

// Where the dragged shape cannot be placed, the cells it would cover show a red, crossed-out
// cell of the board's rounded shape, which lets the shape under it show through.
constexpr const char* kBlockedMark = "board_cell_blocked.png";
// About 90 percent of full opacity, 230 out of 255.
constexpr std::uint8_t kBlockedMarkOpacity = 230;

}  // namespace

// Returns true only when a shape or a board block was picked up. Nothing can be picked while
// processing_ is set, which covers the time a shape is sliding back to the tray. Shapes are tried
// before blocks.
bool GamePlayLayer::onTouchBegan(const engine::Touch& touch) {
    if (gameOver_ || processing_ || !controller_) {
        return false;
    }
    touchStart_ = touch.location();
    grabOffset_ = Point(0, 0);
    Shape* shape = pickAShape(touchStart_);
    if (shape != nullptr) {
        if (shape != selectedShape_.get()) {
            // Halts a shape that may still be moving, so the grab offset below is measured from a
            // fixed place. If it was stopped short of its slot, onTouchEnded sends it the rest of
            // the way.
            shape->stopAllActions();
        }
        selectedShape_ = shape;
        dragged_ = false;
        // Keeps the distance between finger and shape so that the drag does not make it jump. A
        // shape at (100, 50) touched at (110, 70) gives (-10, -20), which onTouchMoved adds back
        // to each touch position.
        grabOffset_ = shape->position() - touchStart_;
        return true;
    }
    Block* block = tapOnBlock(touchStart_);
    if (block == nullptr) {
        return false;
    }
    // The torch-block icon stays selected after its tap; a block tap replaces it, or its end
    // would be taken for another tap on the icon.
    selectedShape_.reset();
    tappedBlock_ = block;
    dragged_ = false;
    return true;
}

// Moves only a selected shape. After a touch on a board block there is none, so sliding the finger
// changes nothing and the touch still ends as a tap on that block.
void GamePlayLayer::onTouchMoved(const engine::Touch& touch) {
    Shape* shape = selectedShape_.get();
    if (shape == nullptr) {
        return;
    }
    const Point delta = touch.location() - touchStart_;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Worked out afresh for each movement, so a finger that comes back near its starting point
    // turns the drag into a tap again. The shape is then away from its slot, and onTouchEnded
    // returns it without rotating its colours. The torch icon can never be dragged.
    dragged_ = distance >= kDragThreshold && shape != torchIcon_.get();
    if (!dragged_) {
        return;
    }
    // The tray shows shapes at their own scale; on the board they must have full size, because the
    // cell under the shape is found from its bounding box in full-size cells.
    shape->setScale(1.0f);
    shape->setZOrder(kDraggedShapeZOrder);
    tappedBlock_.reset();
    // Lifted by its own height so the finger does not cover it. A touch at (200, 300) with offset
    // (-10, -20) and a height of 120 puts the shape at (190, 400).
    const Point raised = touch.location() + grabOffset_ + Point(0, shape->contentSize().height);
    shape->setPosition(raised);
    showGhost();
}

// The board cells that the selected shape's blocks would cover with its box starting at
// `origin`; positions off the board are left out.
std::vector<Point> GamePlayLayer::coveredBoardCells(Point origin) const {
    const ShapeModel& model = selectedShape_->getModel();
    const Point size = controller_->getBoardSize();
    std::vector<Point> cells;
    for (int row = 0; row < model.rows; ++row) {
        for (int column = 0; column < model.columns; ++column) {
            // Blocks are stored row by row, and a cell holds the row in x and the column in y.
            // With 3 columns, row 1 and column 1 is entry 4; for an origin of (3, 5) it covers
            // cell (4, 6).
            const int entry = row * model.columns + column;
            const Point cell(origin.x + static_cast<float>(row),
                             origin.y + static_cast<float>(column));
            // Colour code 0 marks a gap in the shape, which covers nothing. The size check comes
            // first so that a block list shorter than rows times columns is not read past its end.
            if (entry >= static_cast<int>(model.blocks.size()) ||
                model.blocks[entry].colorCode == 0 || cell.x < 0 || cell.y < 0 ||
                cell.x >= size.x || cell.y >= size.y) {
                continue;
            }
            cells.push_back(cell);
        }
    }
    return cells;
}

// Rebuilt only when the cell under the shape's top-left box position or the verdict changes,
// so a drag within one cell costs nothing.
void GamePlayLayer::showGhost() {
    const engine::Rect box = selectedShape_->boundingBox();
    if (!boardRect_.containsPoint(Point(box.midX(), box.midY()))) {
        clearGhost();
        return;
    }
    const Point origin = getIndexCoordinateOfShapeOnBoard(selectedShape_.get());
    const bool placeable = checkIfSelectingShapeCanPutInBoard();
    // The remembered origin and verdict count only while a ghost exists, hence the test of ghost_
    // first.
    if (ghost_ && origin == ghostOrigin_ && placeable == ghostPlaceable_) {
        return;
    }
    clearGhost();
    const std::vector<Point> cells = coveredBoardCells(origin);
    if (cells.empty()) {
        return;
    }
    ghost_ = engine::Node::create();
    ghostOrigin_ = origin;
    ghostPlaceable_ = placeable;
    const ShapeModel& model = selectedShape_->getModel();
    for (const Point& cell : cells) {
        engine::Node* mark = nullptr;
        if (placeable) {
            // Reverses the sum in coveredBoardCells to find the block for this cell: with origin
            // (3, 5), cell (4, 6) and 3 columns it is 1 * 3 + 1 = 4.
            const int entry =
                static_cast<int>((cell.x - origin.x) * model.columns + (cell.y - origin.y));
            mark = Block::createWithBlockModel(model.blocks[entry], kCellSize);
            mark->setOpacity(kGhostOpacity);
        } else {
            mark = engine::Sprite::createWithFrameName(kBlockedMark);
            mark->setContentSize(engine::Size(kCellSize, kCellSize));
            mark->setOpacity(kBlockedMarkOpacity);
        }
        if (mark == nullptr) {
            continue;
        }
        mark->setAnchorPoint({0.5f, 0.5f});
        mark->setPosition(cellCentre(cell));
        ghost_->addChild(mark);
    }
    addChild(ghost_.get(), placeable ? kGhostZOrder : kBlockedGhostZOrder);
}

// May be called with no ghost on screen, as every touch end and cancel does regardless of what was
// touched.
void GamePlayLayer::clearGhost() {
    if (ghost_) {
        ghost_->removeFromParent();
        ghost_.reset();
    }
    ghostPlaceable_ = false;
}

// The placed blocks swell a little and come back, so the drop lands before the chains answer.
engine::IntervalAction* GamePlayLayer::settle(const std::vector<Block*>& placed) const {
    // All blocks bounce at the same time: 40 percent of the settle time growing to 1.08, the other
    // 60 percent shrinking back to exactly 1, so no block keeps a changed scale.
    ActionList bounces;
    for (Block* block : placed) {
        bounces.emplace_back(bound(
            block,
            engine::Sequence::create({engine::ScaleTo::create(kSettleSeconds * 0.4f, 1.08f),
                                      engine::ScaleTo::create(kSettleSeconds * 0.6f, 1.0f)})));
    }
    return togetherOf(bounces);
}

void GamePlayLayer::onTouchEnded(const engine::Touch&) {
    clearGhost();
    // Holds its own reference, so the shape outlives the calls below even when a drop empties its
    // tray slot.
    engine::RefPtr<Shape> shape = selectedShape_;
    if (shape) {
        ActionList none;
        // The branches go from the special case to the plain tap. The torch icon comes first since
        // it is not a tray shape; then a drag ends in a drop or a return; then a shape away from
        // its slot goes back; only an undragged shape at rest has its colours rotated.
        if (shape.get() == torchIcon_.get()) {
            performTapOnTorchBlockAction();
        } else if (dragged_ && checkIfSelectingShapeCanPutInBoard()) {
            dropSelectedShape();
        } else if (dragged_) {
            returnShapeToOriginalPos(shape.get());
            performAfterProcessingAction(none);
        } else if (!isAtRest(shape.get())) {
            returnShapeToOriginalPos(shape.get());
            clearBlinkActionsOnSuperBlocks();
            performAfterProcessingAction(none);
        } else {
            rotateShapeColors(shape.get());
            clearBlinkActionsOnSuperBlocks();
            performAfterProcessingAction(none);
        }
        return;
    }
    if (tappedBlock_) {
        answerTapOnBlock();
    }
}

// A cancelled touch plays no move: a tray shape slides back and all selection is forgotten. The
// torch icon is left out because it was never moved.
void GamePlayLayer::onTouchCancelled(const engine::Touch&) {
    clearGhost();
    if (selectedShape_ && selectedShape_.get() != torchIcon_.get()) {
        returnShapeToOriginalPos(selectedShape_.get());
    }
    dragged_ = false;
    selectedShape_.reset();
    tappedBlock_.reset();
}

// A slide that has ended leaves the shape within rounding of its slot; anything farther off is
// still moving.
bool GamePlayLayer::isAtRest(const Shape* shape) {
    const Point offset = shape->position() - shape->getPlacementPos();
    return std::fabs(offset.x) < kRestTolerance && std::fabs(offset.y) < kRestTolerance;
}

// Tests bounding boxes, so a touch on a gap inside a shape still picks it. The torch icon is
// tested last and wins where it overlaps a tray shape.
Shape* GamePlayLayer::pickAShape(Point location) const {
    Shape* picked = nullptr;
    for (const auto& shape : trayShapes_) {
        if (shape && shape->boundingBox().containsPoint(location)) {
            picked = shape.get();
            break;
        }
    }
    if (torchIcon_ && torchIcon_->boundingBox().containsPoint(location)) {
        picked = torchIcon_.get();
    }
    return picked;
}

// Needs controller_, which onTouchBegan has checked before calling. Gives null for a point outside
// the board, and the caller also expects null from the lookup itself.
Block* GamePlayLayer::tapOnBlock(Point location) const {
    const Point cell = Utils::getIndexCoordinateOfPointOnRect(location, boardRect_, kCellPitch);
    const Point size = controller_->getBoardSize();
    if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y) {
        return nullptr;
    }
    return blockAt(cell);
}

void GamePlayLayer::returnShapeToOriginalPos(Shape* shape) {
    shape->stopAllActions();
    // Blocks new touches during the 0.1 s slide. Only the callback at the end of this action
    // clears it, so stopping the shape's actions before then would leave touch input blocked.
    processing_ = true;
    // The shape owns the action, so it is alive whenever the action runs; holding a reference
    // to it from inside its own action would keep both alive forever.
    shape->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.1f, shape->getPlacementPos()), call([this, shape] {
             // Undoes what the drag changed: the full-size scale and the raised drawing order.
             shape->setVisible(true);
             shape->setScale(trayScale(shape->getModel()));
             shape->setZOrder(3);
             processing_ = false;
         })}));
}

Point GamePlayLayer::getIndexCoordinateOfShapeOnBoard(Shape* shape) const {
    const engine::Rect box = shape->boundingBox();
    const int rows = selectedShape_ ? selectedShape_->getModel().rows : shape->getModel().rows;
    // The centre of the shape's top-left cell, with y growing upwards. With a cell of 40, a pitch
    // of 42, 3 rows and a box starting at (100, 200), it is (120, 304). Using a centre makes the
    // shape snap to the cell it overlaps most.
    const Point reference(box.origin.x + kCellSize / 2,
                          box.origin.y + kCellPitch * (rows - 1) + kCellSize / 2);
    return Utils::getIndexCoordinateOfPointOnRect(reference, boardRect_, kCellPitch);
}

// Decides both the look of the ghost and whether a release drops the shape, so the two agree. The
// top-left cell of the box must lie on the board even when the shape has a gap there; the
// controller then judges the placement itself.
bool GamePlayLayer::checkIfSelectingShapeCanPutInBoard() const {
    if (!selectedShape_) {
        return false;
    }
    const engine::Rect box = selectedShape_->boundingBox();
    if (!boardRect_.containsPoint(Point(box.midX(), box.midY()))) {
        return false;
    }
    const Point cell = getIndexCoordinateOfShapeOnBoard(selectedShape_.get());
    const Point size = controller_->getBoardSize();
    if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y) {
        return false;
    }
    return controller_->checkIfShapeCanBePlaced(selectedShape_->getModel(), cell);
}

// Gives -1 for a shape that is not in the tray. Null must not be passed, since it would match the
// first empty slot.
int GamePlayLayer::traySlotOf(Shape* shape) const {
    for (int slot = 0; slot < static_cast<int>(trayShapes_.size()); ++slot) {
        if (trayShapes_[slot].get() == shape) {
            return slot;
        }
    }
    return -1;
}

// The move is played on the game state first, and the screen then follows its outcome: the shape
// is replaced by single blocks, and the effects are collected in the order bounce, chains,
// tutorial, milestone.
void GamePlayLayer::dropSelectedShape() {
    engine::RefPtr<Shape> shape = selectedShape_;
    const int slot = traySlotOf(shape.get());
    const Point origin = getIndexCoordinateOfShapeOnBoard(shape.get());
    beginMove();
    const MoveOutcome outcome = playMove(GameMove::drop(slot, origin));
    // A refused move leaves the tray slot filled, and the shape slides back as after a failed
    // drag.
    if (outcome.kind != MoveOutcome::Kind::Dropped) {
        returnShapeToOriginalPos(shape.get());
        ActionList none;
        performAfterProcessingAction(none);
        return;
    }
    shape->removeFromParent();
    std::vector<Block*> placed;
    for (const auto& [cell, block] : outcome.placed) {
        if (Block* view = createBoardBlock(block, cell)) {
            placed.push_back(view);
        }
    }
    SoundController::getInstance()->playShapePlacedSound();

    ActionList actions;
    if (!placed.empty()) {
        actions.emplace_back(settle(placed));
    }
    for (const Chain& chain : outcome.joinedChains) {
        showChain(chain, actions);
    }
    if (outcome.longChainJoined) {
        SoundController::getInstance()->playGearRotating();
    }
    if (tutorial_) {
        // The step is counted now, but its text changes through a queued call, placed after the
        // bounce and the chain effects.
        tutorial_->userDidMoveNewStep();
        actions.emplace_back(call([this] { showInGameTutorial(); }));
    }
    milestone(actions, outcome);
    mShapePositionsAvailable[slot] = true;
    // An empty pointer marks the used slot; picking and the closing animation both skip it.
    trayShapes_[slot].reset();
    clearBlinkActionsOnSuperBlocks();
    performAfterProcessingAction(actions);
}

ShapeModel GamePlayLayer::rotatedColors(const ShapeModel& model) {
    return GameState::rotatedColors(model);
}

// The rotation is played as a move, and the view takes its colours from the outcome, so the
// picture cannot drift from the game state.
void GamePlayLayer::rotateShapeColors(Shape* shape) {
    const int slot = traySlotOf(shape);
    if (slot >= 0) {
        const MoveOutcome outcome = playMove(GameMove::rotate(slot));
        shape->setModel(outcome.shape);
    }
    SoundController::getInstance()->playShapeColorSwapSound();
}

// The cell comes from the block's own position, not from where the finger was. There are three
// answers: a tappable block plays a move, any other super block is ignored without a sound, and
// the rest get the sound and perhaps the hint.
void GamePlayLayer::answerTapOnBlock() {
    const Point cell =
        Utils::getIndexCoordinateOfPointOnRect(tappedBlock_->position(), boardRect_, kCellPitch);
    if (controller_->checkIfPosCanBeTapped(cell)) {
        beginMove();
        ActionList actions;
        performTapOnBlockAction(actions);
        performAfterProcessingAction(actions);
        return;
    }
    if (controller_->isSuperBlock(cell)) {
        tappedBlock_.reset();
        return;
    }
    tappedBlock_.reset();
    answerTapOutsideChains();
}

// Runs on the layer without setting processing_, so the player can go on while the hint is up.
void GamePlayLayer::answerTapOutsideChains() {
    ActionList actions;
    actions.emplace_back(call([] { SoundController::getInstance()->playTorchBlockRunsOut(); }));
    // Showing, waiting and hiding form one list, about 6.4 s in all: 0.2 for the tilt, 6 to read,
    // 0.2 to turn back. A tap during that time plays only the sound.
    if (!colorChainHintShown_) {
        showRobotWhenTouchColorChain(actions);
        actions.emplace_back(engine::Delay::create(6.0f));
        hideRobotWhenTouchColorChain(actions);
    }
    runAction(sequenceOf(actions));
}
