#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A filled rectangle: a node whose content rectangle is painted in `fillColor` (its alpha is
// the fill's own transparency, multiplied by the node's cascaded opacity). Made from two corners
// in the parent's space: the node is placed at the lower-left one (anchor (0, 0)) and sized to
// reach the other.
class FilledRect : public Node {
  public:
    static FilledRect* create(Point from, Point to, Color fillColor);

    Color fillColor() const { return fill_; }
    void setFillColor(Color color) { fill_ = color; }

  protected:
    FilledRect(Point from, Point to, Color fillColor);
    void draw(RenderQueue& queue, const Transform& toScene, Color color) override;

  private:
    Color fill_;
};

}  // namespace engine
