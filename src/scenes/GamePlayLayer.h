#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"
#include "engine/render/AtlasHold.h"
#include "engine/render/AtlasWait.h"
#include "engine/ui/TouchEventType.h"
#include "game/GamePlayController.h"
#include "game/Point.h"

namespace engine {
class CustomListener;
class Label;
class Node;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class Block;
class Shape;
class TutorialController;

// The game screen: the board, the tray of three shapes, the score, day and torch-block counters,
// the plant with the row of robots built in this game, the menu and share buttons, the hints and
// the end of the game.
//
// Ownership: the screen retains its GamePlayController and its TutorialController from the moment
// it is built until it leaves the stage; it owns every view it adds (blocks, shapes, cells,
// robots, labels, overlays) through the node tree, and keeps the tray shapes and the robot row in
// lists of its own. The controller decides, the screen asks it and animates the answer; a move is
// answered by one list of timed actions (each bound to its own node) run as a single sequence on
// the screen, during which touches are ignored.
//
// A screen is built once, when it first enters the stage, and is not used again after it left:
// a new game is always a new screen.
class GamePlayLayer : public BaseLayer {
  public:
    using ActionList = std::vector<engine::RefPtr<engine::IntervalAction>>;
    using Selection = std::set<Point>;

    static constexpr float kCellSize = 75.0f;
    static constexpr float kCellGap = 4.0f;
    static constexpr float kCellPitch = kCellSize + kCellGap;
    static constexpr float kDragThreshold = 20.0f;
    static constexpr float kRestTolerance = 0.01f;
    static constexpr int kOverlayZOrder = 999;
    static constexpr int kDraggedShapeZOrder = 69;
    // The ghost of a shape that fits lies on the board under the dragged shape; the red marks
    // of one that does not lie over it, so the shape itself shows red where it cannot go.
    static constexpr int kGhostZOrder = 3;
    static constexpr int kBlockedGhostZOrder = kDraggedShapeZOrder + 1;
    static constexpr std::uint8_t kGhostOpacity = 110;
    static constexpr float kSettleSeconds = 0.14f;
    // Over the board and the robots, under a dragged shape and every layer put over the screen.
    static constexpr int kStoreNoticeZOrder = 60;
    static constexpr int kRobotSlideTag = 4101;
    static constexpr int kRobotDanceTag = 4102;

    // Free marks of the three tray slots, shared by every game screen of the process; each new
    // screen marks all three free.
    static std::vector<bool> mShapePositionsAvailable;

    static GamePlayLayer* create();
    // Starts decoding the screen's atlases ahead of its creation (see ImageDecoder).
    static void prefetchAtlases();
    // Opens the faces the screen's texts are drawn in and draws a text in each, so that its
    // first frame draws only its own texts (the first text drawn pays for the font machinery).
    static void prepareText();

    void onEnter() override;
    void onExit() override;

    // Building (when the screen enters the stage).
    void constructUI();
    void constructShapesContainerUI();
    void constructTorchBlockCounter();
    void constructBoardUI();
    void constructReleasedRobotsUI();
    void restorePreviousGameData();
    void spawnShapes();
    void updateAllBlocksCenterpart();

    void btnSettingsPressed(engine::Ref* sender, engine::TouchEventType type);
    void btnSharePressed(engine::Ref* sender, engine::TouchEventType type);

    // Input.
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchMoved(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onTouchCancelled(const engine::Touch& touch);
    Shape* pickAShape(Point location) const;
    Block* tapOnBlock(Point location) const;
    void returnShapeToOriginalPos(Shape* shape);
    bool checkIfSelectingShapeCanPutInBoard() const;
    Point getIndexCoordinateOfShapeOnBoard(Shape* shape) const;

    // Answers to moves.
    void performTapOnBlockAction(ActionList& actions);
    void performAfterProcessingAction(ActionList& actions);
    void performTapOnTorchBlockAction();
    void torchBlockCounterChange(ActionList& actions, int delta);
    void showBonusTorchBlockLayer(const std::string& text);
    void clearBlinkActionsOnSuperBlocks();

    // Robots.
    void performBuildingRobotActions(Point tapped, Selection& selection, ActionList& actions);
    // The announcement of the robot that the move built, ending with its joining the row.
    engine::IntervalAction* spawnRobot(const MoveOutcome& built);
    void spawnRobot(int type, int id);
    void performRobotDancing(float elapsed);

    // Hints and the end of the game.
    void showRobotWhenTouchTorchBlock(ActionList& actions);
    void hideRobotWhenTouchTorchBlock(ActionList& actions);
    void showRobotWhenTouchColorChain(ActionList& actions);
    void hideRobotWhenTouchColorChain(ActionList& actions);
    void showInGameTutorial();
    void showTutorial();
    void showGameOverLayer();

    // What the screen shows, for the program's tools and for checks.
    GamePlayController* controller() const { return controller_.get(); }
    engine::Rect boardRect() const { return boardRect_; }
    Point slotCentre(int slot) const { return slotCentres_.at(slot); }
    Shape* trayShape(int slot) const;
    Shape* torchBlockIcon() const { return torchIcon_.get(); }
    Shape* selectedShape() const { return selectedShape_.get(); }
    // The ghost of the dragged shape on the board: translucent blocks on the cells it would
    // cover where it can be placed, red marks on the covered board cells where it cannot;
    // nullptr when nothing is dragged over the board.
    engine::Node* ghost() const { return ghost_.get(); }
    bool ghostShowsPlaceable() const { return ghostPlaceable_; }
    engine::Label* scoreLabel() const { return scoreLabel_.get(); }
    engine::Label* dayLabel() const { return dayLabel_.get(); }
    engine::Label* torchBlockCountLabel() const { return torchCountLabel_.get(); }
    engine::Label* tutorialLabel() const { return tutorialLabel_.get(); }
    engine::Label* colorChainHintLabel() const { return chainHintLabel_.get(); }
    engine::Label* torchHintLabel() const { return torchHintLabel_.get(); }
    engine::Node* scoreBanner() const { return scoreBanner_.get(); }
    engine::Sprite* plant() const { return plant_.get(); }
    engine::Node* menuButton() const { return menuButton_.get(); }
    engine::Node* shareButton() const { return shareButton_.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& robotRow() const { return robots_; }
    const std::vector<std::pair<int, int>>& distinctRobots() const { return distinctRobots_; }
    const Selection& offeredSuperChain() const { return selection_; }
    // The on-screen centre of a board cell (row, column).
    Point cellCentre(Point cell) const;
    // The board block shown at a cell, skipping blocks that are leaving; nullptr when none.
    Block* blockAt(Point cell) const;
    bool isProcessing() const { return processing_; }
    bool isGameOver() const { return gameOver_; }

    // The colours of a shape turned one step along the serpentine path of its box (rows from
    // the top, even rows left to right, odd rows right to left): the last block moves to the
    // front; holes stay holes.
    static ShapeModel rotatedColors(const ShapeModel& model);
    // The tray scale of a shape: 0.75 when its box has 3 or more positions, else 1.
    static float trayScale(const ShapeModel& model);
    // The members of a super chain of `chainSize` blocks that get a construction spark: one
    // drawn at random from each run of three consecutive members (the last run may be shorter).
    static std::vector<int> chooseConstructionSpots(int chainSize);

  protected:
    GamePlayLayer() = default;
    ~GamePlayLayer() override;
    bool init() override;

  private:
    // Building blocks of the action lists.
    static engine::IntervalAction* sequenceOf(const ActionList& actions);
    static engine::IntervalAction* togetherOf(const ActionList& actions);
    static engine::IntervalAction* bound(engine::Node* target, engine::IntervalAction* action);
    static engine::IntervalAction* call(std::function<void()> function);

    void installTouchListener();
    void layOutBanners();
    static engine::Node* createBanner(engine::Color color, float width, float height);
    engine::Node* createStoreNotice();
    Block* createBoardBlock(const BlockModel& model, Point cell);
    void showChain(const Chain& chain, ActionList& actions);
    void dropSelectedShape();
    void showGhost();
    void clearGhost();
    std::vector<Point> coveredBoardCells(Point origin) const;
    engine::IntervalAction* settle(const std::vector<Block*>& placed) const;
    void rotateShapeColors(Shape* shape);
    void answerTapOnBlock();
    void answerTapOutsideChains();
    void beginMove();
    MoveOutcome playMove(const GameMove& move);
    void mergeColorChain(Point tapped, const MoveOutcome& outcome, ActionList& actions);
    void offerRobot(Point tapped, const Chain& offered);
    void acceptRobot(Point tapped);
    void denyRobot();
    void milestone(ActionList& actions, const MoveOutcome& outcome);
    void runGameOverTest();
    int traySlotOf(Shape* shape) const;
    static bool isAtRest(const Shape* shape);
    void updateGearSound(const MoveOutcome& outcome);
    engine::Sprite* createHintRobot() const;
    engine::IntervalAction* danceFor(engine::Node* robot) const;
    void slideRobotTo(engine::Sprite* robot, Point rest);
    // Guarded hand-overs to the screens laid over the game.
    void openSettingsLayer();
    void presentGameOverLayers(ActionList& leaving, ActionList& shaking);
    // Starts decoding the pictures of the game-over message and the screens after it.
    static void prefetchEndScreens();

    engine::RefPtr<GamePlayController> controller_;
    engine::RefPtr<TutorialController> tutorial_;
    engine::RefPtr<engine::TouchListener> touchListener_;
    engine::CustomListener* centerPartListener_ = nullptr;

    float cellSize_ = kCellSize;
    float boardLeft_ = 0;
    float boardTop_ = 0;
    engine::Rect boardRect_;
    std::vector<Point> slotCentres_;
    std::vector<engine::RefPtr<Shape>> trayShapes_;

    static constexpr int kNoTouch = -1;
    int activeTouch_ = kNoTouch;
    engine::RefPtr<Shape> selectedShape_;
    engine::RefPtr<Block> tappedBlock_;
    Point touchStart_;
    Point grabOffset_;
    engine::RefPtr<engine::Node> ghost_;
    Point ghostOrigin_;
    bool ghostPlaceable_ = false;

    std::vector<engine::RefPtr<engine::Sprite>> robots_;
    // Where each robot of the row stands once its slide is over.
    std::vector<Point> robotRests_;
    std::set<std::string> builtRobotNames_;
    std::vector<std::pair<int, int>> distinctRobots_;
    Selection selection_;

    engine::RefPtr<engine::Node> trayContainer_;
    // The menu and the first-launch pages open once their pictures are ready.
    engine::AtlasWait opening_;
    // Held for as long as the screen lives: a screen over it that draws from one of them too
    // (the centre parts) leaves it loaded when it closes.
    engine::AtlasHold atlases_;
    // The construction sparks, let go once the game is over.
    engine::AtlasHold sparks_;
    engine::RefPtr<engine::Node> scoreBanner_;
    engine::RefPtr<engine::Node> daysBanner_;
    engine::RefPtr<engine::Label> scoreLabel_;
    engine::RefPtr<engine::Label> dayLabel_;
    engine::RefPtr<engine::Sprite> plant_;
    engine::RefPtr<engine::Sprite> tunnel_;
    engine::RefPtr<engine::Node> menuButton_;
    engine::RefPtr<engine::Node> shareButton_;
    engine::RefPtr<engine::Label> tutorialLabel_;
    engine::RefPtr<Shape> torchIcon_;
    engine::RefPtr<engine::Label> torchCountLabel_;
    engine::RefPtr<engine::Sprite> torchHintRobot_;
    engine::RefPtr<engine::Label> torchHintLabel_;
    engine::RefPtr<engine::Sprite> chainHintRobot_;
    engine::RefPtr<engine::Label> chainHintLabel_;

    bool built_ = false;
    bool gameOver_ = false;
    // The game's end is stored (ranked, saved game deleted).
    bool finished_ = false;
    bool processing_ = false;
    bool dragged_ = false;
    bool torchHintShown_ = false;
    // The torch-block stock as the running move's sequence has shown it so far.
    int shownTorchStock_ = 0;
    bool colorChainHintShown_ = false;
};
