#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Transform.h"

namespace engine {

class Action;
class RenderQueue;
class Touch;

// The element of every scene: a node with children, placed in its parent's space.
//
// Ownership: a parent retains its children and releases them when they are removed or when it is
// deleted. A node owns its running actions and its schedules; they are paused while the node is
// off the stage and resume when it comes back (removing a node does not stop them).
//
// Geometry: a node's own space has its origin at the bottom-left of its content rectangle
// (0, 0, contentSize), y up. The anchor point (0..1 of the content size) is the point that sits at
// `position()` in the parent's space and about which the node scales and rotates. Rotation is in
// degrees, clockwise positive.
//
// Draw order: children with a negative z-order are drawn before the node's own content, the
// others after it; equal z-orders keep the order in which the children were added (a child whose
// z-order changes counts as added at that moment). Touches go to the front-most node first, the
// reverse of that order.
//
// Opacity and colour cascade, each a property of the node: a node is drawn with its opacity
// times that of every ancestor that cascades opacity (0..255), and its colour (a tint,
// multiplied into its pictures) times that of every ancestor that cascades colour. Plain nodes
// and sprites cascade both by default; a colour layer, whose colour and opacity are its fill's,
// cascades neither. A node that does not cascade keeps that value to its own drawing: its
// children are drawn as if it were not there (a panel fading in under its buttons).
class Node : public Ref {
  public:
    static constexpr int kNoTag = -1;
    static constexpr unsigned kForever = 0;

    // An autoreleased plain node.
    static Node* create();

    // The tree. `addChild` retains the child; a child that already has a parent is ignored.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    void removeFromParent();
    Node* parent() const { return parent_; }
    // In draw order.
    const std::vector<Node*>& children() const;
    std::size_t childCount() const { return children_.size(); }
    // The first child (in draw order) with the tag, or nullptr.
    Node* childByTag(int tag) const;
    Node* childByName(const std::string& name) const;

    int zOrder() const { return zOrder_; }
    void setZOrder(int zOrder);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    Point position() const { return position_; }
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    Point anchorPoint() const { return anchor_; }
    void setAnchorPoint(Point anchor);
    // Labels compute theirs from their text, hence virtual.
    virtual Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    // `scale()` is the horizontal scale (the same as the vertical one unless they were set apart).
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // False when the node or one of its ancestors is hidden.
    bool isVisibleOnStage() const;
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t opacity);
    // The opacity it is drawn with: its own times its ancestors'.
    std::uint8_t displayedOpacity() const;
    Color color() const { return color_; }
    // Only red, green and blue are used; opacity is set apart.
    void setColor(Color color);
    Color displayedColor() const;
    // Whether children are drawn with this node's opacity multiplied in.
    bool cascadesOpacity() const { return cascadesOpacity_; }
    void setCascadesOpacity(bool cascades) { cascadesOpacity_ = cascades; }
    // Whether children are drawn with this node's colour multiplied in.
    bool cascadesColor() const { return cascadesColor_; }
    void setCascadesColor(bool cascades) { cascadesColor_ = cascades; }

    // Spaces. The parent transform maps the node's own space into its parent's; the world
    // transform into the space of the root of its tree (the scene).
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Transform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Point convertToNodeSpace(Point worldPoint) const;
    Point convertToWorldSpace(Point nodePoint) const;
    Point convertTouchToNodeSpace(const Touch& touch) const;
    // The smallest axis-aligned rectangle holding the content rectangle, in the parent's space
    // and in world space.
    Rect boundingBox() const;
    Rect worldBoundingBox() const;

    // The stage: a node is on the stage (running) while it belongs to the running scene.
    // Overrides must call the base version (which passes the call on to every child).
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Schedules, by key: `callback(dt)` runs every `interval` seconds (0: every frame), `times`
    // calls in all (kForever: until unscheduled), the first one `delay` seconds after scheduling
    // when a delay is given, else one interval after. Scheduling a key again replaces it.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval = 0,
                  unsigned times = kForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // Actions. `runAction` retains the action, starts it on this node and answers it; it first
    // advances in the next frame. A finished action is removed.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    // The first running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    // Stops every action and schedule of this node and of its whole subtree, for good. Drops
    // the references that actions and schedules hold (a callback that keeps its own node would
    // otherwise keep it forever once it is off the stage).
    void cleanup();
    Action* actionByTag(int tag) const;
    int runningActionCount() const;
    int runningActionCountByTag(int tag) const;

    // Drawing: `visit` draws the node and its subtree into the queue; `toScene` maps the parent's
    // space to scene units, `parentColor` carries the cascaded tint and opacity (alpha).
    virtual void visit(RenderQueue& queue, const Transform& parentToScene, Color parentColor);
    // One line describing the node, for printed trees.
    virtual std::string description() const;

  protected:
    Node();
    ~Node() override;

    // Draws the node's own content (the node's space mapped by `toScene`); nothing by default.
    virtual void draw(RenderQueue& queue, const Transform& toScene, Color color);
    Size storedContentSize() const { return contentSize_; }

  private:
    friend class Ticker;
    friend class EventDispatcher;

    struct Schedule {
        std::string key;
        // Shared, so that a tick can hold on to it without copying the function.
        std::shared_ptr<std::function<void(float)>> callback;
        float interval = 0;
        unsigned callsLeft = kForever;
        double wait = 0;
        double elapsed = 0;
        bool removed = false;
    };

    void insertChild(Node* child, int zOrder);
    void detachChild(std::size_t index);
    void sortChildren() const;
    void updateTickerMembership();
    bool hasWork() const { return !actions_.empty() || !schedules_.empty(); }
    bool hasActions() const { return !actions_.empty(); }
    // Seconds until a schedule of this node comes due or one of its actions may change the
    // picture; infinity when it has neither.
    double quietSeconds() const;
    // True when a schedule's callback ran.
    bool tickSchedules(double dt);
    // True when some action's step may have changed the picture.
    bool tickActions(double dt);
    void compactActions();
    void compactSchedules();
    // Numbers this subtree in draw order, from `counter` on (used to order touch listeners).
    void numberInDrawOrder(int& counter);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;

    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadesOpacity_ = true;
    bool cascadesColor_ = true;
    Color color_;

    bool running_ = false;
    std::vector<RefPtr<Action>> actions_;
    std::vector<Schedule> schedules_;
    bool tickingActions_ = false;
    bool tickingSchedules_ = false;
    long tickerIndex_ = -1;
    bool hasListeners_ = false;
    int drawOrder_ = 0;
};

}  // namespace engine
