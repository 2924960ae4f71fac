#pragma once

#include "engine/scene/Node.h"
#include "game/Point.h"
#include "game/ShapeModel.h"

// One shape of the tray (or the torch-block icon) drawn as a grid of Blocks, 4 units apart.
// The shape keeps a copy of its model and redraws all its blocks whenever the model is
// replaced; the blocks are its children. The game screen owns the shape and remembers, through
// the placement position, the tray spot the shape flies back to when a drag fails.
class Shape : public engine::Node {
  public:
    static constexpr float kBlockGap = 4.0f;

    // An autoreleased shape, or nullptr when it cannot be built.
    static Shape* createWithShapeModel(const ShapeModel& model, float cellSize);

    // The size of a box of `rows` x `columns` cells of `cellSize` with the gaps between them.
    static engine::Size sizeForGrid(int rows, int columns, float cellSize);

    virtual const ShapeModel& getModel() const { return model_; }
    // Replaces the model and redraws every block.
    virtual void setModel(const ShapeModel& model);
    void forceRenderShape();
    void renderShape();

    virtual Point getPlacementPos() const { return placementPos_; }
    virtual void setPlacementPos(Point position) { placementPos_ = position; }

    float cellSize() const { return cellSize_; }

  protected:
    Shape() = default;
    bool initWithShapeModel(const ShapeModel& model, float cellSize);

  private:
    float cellSize_ = 0.0f;
    ShapeModel model_;
    Point placementPos_;
};
