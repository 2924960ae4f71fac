/*
 * Limits drawing of a subtree to a rectangle by wrapping the ordinary node visit in a pushed and
 * popped clip on the render queue. The same limit is offered to hit tests, which walk up the
 * ancestors and ask each clipping node whether it shows the point.
 */
#include "engine/scene/ClippingRect.h"

#include "engine/render/RenderQueue.h"

namespace engine {

ClippingRect* ClippingRect::create(Size size) {
    auto* clip = new ClippingRect();
    clip->setContentSize(size);
    clip->autorelease();
    return clip;
}

bool ClippingRect::containsWorldPoint(Point worldPoint) const {
    return worldBoundingBox().containsPoint(worldPoint);
}

bool ClippingRect::isPointShown(const Node* node, Point worldPoint) {
    // Starts at the parent, so a clipping node does not hide itself. A null node counts as shown.
    for (const Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
        if (auto* clip = dynamic_cast<const ClippingRect*>(n)) {
            if (!clip->containsWorldPoint(worldPoint)) {
                return false;
            }
        }
    }
    return true;
}

void ClippingRect::visit(RenderQueue& queue, const Transform& parentToScene, Color parentColor) {
    if (!isVisible()) {
        return;
    }
    // Needed only for the clip: Node::visit() below gets parentToScene, not this transform.
    Transform toScene = nodeToParentTransform().then(parentToScene);
    Size size = contentSize();
    Point corners[4] = {toScene.apply(Point(0, 0)), toScene.apply(Point(size.width, 0)),
                        toScene.apply(Point(0, size.height)),
                        toScene.apply(Point(size.width, size.height))};
    // Rotation can make any corner the outermost, so all four are compared. A 100 x 100 node
    // turned by 45 degrees clips to about 141.4 x 141.4.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = p.x < minX ? p.x : minX;
        maxX = p.x > maxX ? p.x : maxX;
        minY = p.y < minY ? p.y : minY;
        maxY = p.y > maxY ? p.y : maxY;
    }
    queue.pushClip(Rect(minX, minY, maxX - minX, maxY - minY));
    Node::visit(queue, parentToScene, parentColor);
    queue.popClip();
}

}  // namespace engine
