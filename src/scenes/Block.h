#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/BlockModel.h"
#include "game/Point.h"

namespace engine {
class ClippingRect;
class FilledRect;
class IntervalAction;
class Label;
}  // namespace engine

// The view of one occupied cell: a block of a colour with its turning gears and centre
// decoration, a super block with its flickering bolt, or the torch block. It draws a copy of its
// model and decides nothing about the rules.
//
// The game screen (or a Shape) owns the block. The block owns its drawn parts as children and
// keeps the list of its four corner gears (cleared and refilled with every drawing). It builds
// the merge and disappear animations for the caller to run; both remove the block at their end.
class Block : public engine::Node {
  public:
    // Tags of the looping animations, which the game screen stops and tests by tag.
    static constexpr int kBoltActionTag = 5261;
    static constexpr int kGearRotateActionTag = 7234;
    static constexpr int kBlinkActionTag = 1925;

    // An autoreleased block of cellSize x cellSize, or nullptr when it cannot be built.
    static Block* createWithBlockModel(const BlockModel& model, float cellSize);

    virtual const BlockModel& getModel() const { return model_; }
    // Replaces the model without redrawing (forceRender or drawSuperBlock show it).
    virtual void setModel(const BlockModel& model) { model_ = model; }

    // Removes every child and draws the current model again.
    void forceRender();
    void drawBlock();
    // Turns a drawn block into its super form; does nothing unless the model is super.
    void drawSuperBlock();

    // The chain size shown on a plain block of a colour chain; super blocks show none.
    void drawColorChainCounter(int count);
    void hideColorChainCounter();

    // Each starts only when no action with its tag runs on the block.
    void scheduleGearRotateAction();
    void unscheduleGearRotateAction();
    void scheduleBoltAction();
    void scheduleBlinkAction();
    void unscheduleBlinkAction();

    // The three phases of flying into the tapped block at `target` (wind-up, flight, removal),
    // each to be run on this block, phase by phase for all merging blocks together.
    // `ownIndex` and `tappedIndex` are board cells (row, column). Marks the block as removed.
    std::vector<engine::RefPtr<engine::IntervalAction>> performMergeAnimation(Point target,
                                                                              Point ownIndex,
                                                                              Point tappedIndex);
    // Grows a little, shrinks to nothing and leaves its parent (0.2 s; autoreleased). Marks the
    // block as removed.
    engine::IntervalAction* performDisappearAnimation();
    bool willRemove() const { return willRemove_; }

    // Seconds from 2000-01-01 00:00:00 local time (daylight saving off) to the block's creation.
    double getCreatedMomentInSecondsSince2000() const { return createdMoment_; }

    // The drawn parts, for the screen's tests and the rendering checks; nullptr when not drawn.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* superPicture() const { return superPicture_; }
    engine::Sprite* boltPicture() const { return bolt_; }
    engine::FilledRect* blinkOverlay() const { return blinkOverlay_; }
    engine::Label* chainCounterLabel() const { return chainCounter_; }
    engine::Sprite* torchPicture() const { return torch_; }
    engine::Sprite* gearPicture() const { return gear_; }
    engine::Sprite* centerPicture() const { return centerPicture_; }
    const std::vector<engine::RefPtr<engine::Sprite>>& cornerGears() const { return cornerGears_; }

  protected:
    Block() = default;
    bool initWithBlockModel(const BlockModel& model, float cellSize);

  private:
    void forgetParts();
    void addBackground(engine::Size size);
    void addSuperPicture(engine::Size size);
    void addChainCounter(engine::Size size);
    void addTorchPicture(engine::Size size);
    void addGears(engine::Size size);
    void resetBolt();
    void mirrorBolt();
    void stopLoopsAndLeave();

    BlockModel model_;
    bool willRemove_ = false;
    double createdMoment_ = 0;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* superPicture_ = nullptr;
    engine::FilledRect* blinkOverlay_ = nullptr;
    engine::Sprite* bolt_ = nullptr;
    engine::Sprite* voltage_ = nullptr;
    engine::Label* chainCounter_ = nullptr;
    engine::Sprite* torch_ = nullptr;
    engine::Sprite* gear_ = nullptr;
    engine::Sprite* centerPicture_ = nullptr;
    engine::ClippingRect* clip_ = nullptr;
    std::vector<engine::RefPtr<engine::Sprite>> cornerGears_;
};
