#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only inside its own content rectangle (0, 0, contentSize). The clip is
// axis-aligned in scene space: for a rotated clipping node it is the bounding box of its
// rectangle. Hit tests of buttons and scroll views honour it (see `containsWorldPoint`).
class ClippingRect : public Node {
  public:
    static ClippingRect* create(Size size);

    // True when the point (scene units) lies inside the clip, edges as in Rect.
    bool containsWorldPoint(Point worldPoint) const;
    // True unless some ClippingRect among the node's ancestors hides the point.
    static bool isPointShown(const Node* node, Point worldPoint);

    void visit(RenderQueue& queue, const Transform& parentToScene, Color parentColor) override;

  protected:
    ClippingRect() = default;
};

}  // namespace engine
