/*
 * Keeps a tree of nodes, turns it into transforms, cascaded colours and draw calls, and advances
 * each node's actions and schedules. Stage changes travel down the tree through onEnter and
 * onExit, which also update the node's place in the Ticker. Handlers and callbacks may change the
 * lists being walked, so the stage loops use retained copies and the tick loops use indexes, with
 * entries dropped during a tick erased at its end. Children are sorted when next needed, by
 * z-order and then by arrival number.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Ticker.h"

namespace engine {

namespace {

std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Multiplies two values where 255 stands for 1, rounding to the nearest: 50 times 50 gives 2627 /
// 255 = 10, where plain truncation would give 9. A factor of 255 leaves the other value unchanged.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color multiply(Color a, Color b) {
    return Color(multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b), multiply(a.a, b.a));
}

// All four corners count, since rotation can make any of them the extreme one. A 100 x 50
// rectangle turned by 90 degrees gives bounds 50 wide and 100 high.
Rect boundsOf(const Transform& t, Size size) {
    Point corners[4] = {t.apply(Point(0, 0)), t.apply(Point(size.width, 0)),
                        t.apply(Point(0, size.height)), t.apply(Point(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Node* Node::create() {
    Node* node = new Node();
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    Ticker::shared().remove(this);
    if (hasListeners_) {
        EventDispatcher::shared().removeListenersForNode(this);
    }
    // A child may outlive this node if something else retains it, so its parent pointer is cleared
    // before the release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child || child->parent_ || child == this) {
        return;
    }
    insertChild(child, zOrder);
}

// The checks come before the tag is written, so a refused child keeps its old tag.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->parent_ || child == this) {
        return;
    }
    child->tag_ = tag;
    insertChild(child, zOrder);
}

// Expects a child without a parent. onEnter comes last, so that its code finds the child retained,
// linked and listed, and may even remove it again.
void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    if (running_ && !child->running_) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()));
    }
}

// The child keeps its parent and its place in the list while onExit runs; the link is cut
// afterwards.
void Node::detachChild(std::size_t index) {
    Node* child = children_[index];
    // Kept alive through onExit, which may run code that looks at it.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExit();
    }
    // onExit may have changed the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A nested removal has already unlinked the child and given up the parent's reference;
    // releasing again would drop a reference held by someone else.
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag) {
    if (Node* child = childByTag(tag)) {
        removeChild(child);
    }
}

// Goes from the back and reads the size anew on each pass, so changes that an onExit makes to the
// list do no harm to the index.
void Node::removeAllChildren() {
    while (!children_.empty()) {
        detachChild(children_.size() - 1);
    }
}

void Node::removeFromParent() {
    if (parent_) {
        parent_->removeChild(this);
    }
}

// Answers the live list, not a copy: adding or removing children while looping over it invalidates
// the loop's iterators.
const std::vector<Node*>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (childrenSorted_) {
        return;
    }
    // Arrival numbers are unique, so no two children compare equal and the unstable std::sort
    // still gives one fixed order.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::childByName(const std::string& name) const {
    for (Node* child : children()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// Takes a new arrival number on every call, even for an unchanged value. With siblings A and B at
// z-order 0, calling setZOrder(0) on A moves it behind B in the list, so it is drawn later.
void Node::setZOrder(int zOrder) {
    zOrder_ = zOrder;
    arrival_ = nextArrival();
    if (parent_) {
        parent_->childrenSorted_ = false;
    }
}

void Node::setPosition(Point position) {
    position_ = position;
}

void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

// Looks at the visible flags alone: a node that is not running can still answer true.
bool Node::isVisibleOnStage() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

// Multiplies upwards from the node, skipping ancestors that do not cascade. An own opacity of 128
// under a cascading parent of 128 gives 64. It must follow the same cascade rule as visit.
std::uint8_t Node::displayedOpacity() const {
    std::uint8_t result = opacity_;
    for (const Node* node = parent_; node; node = node->parent_) {
        if (node->cascadesOpacity_) {
            result = multiply(result, node->opacity_);
        }
    }
    return result;
}

// Alpha is forced to 255 because opacity_ carries the transparency; visit combines the two.
void Node::setColor(Color color) {
    color_ = Color(color.r, color.g, color.b, 255);
}

Color Node::displayedColor() const {
    Color result = color_;
    for (const Node* node = parent_; node; node = node->parent_) {
        if (node->cascadesColor_) {
            result = multiply(result, node->color_);
        }
    }
    return result;
}

// Scales and rotates about the origin, then shifts so that the anchor lands on the position. For
// size 100 x 50, anchor (0.5, 0.5), position (200, 100) and no scale or rotation, the shift is
// (150, 75). The size comes from the virtual contentSize, so on a label this call may draw the
// text.
Transform Node::nodeToParentTransform() const {
    Size size = contentSize();
    Point anchorInPoints(anchor_.x * size.width, anchor_.y * size.height);
    // Clockwise rotation in a y-up space.
    float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    Transform t;
    // A point maps to (a * x + c * y + tx, b * x + d * y + ty). At 90 degrees and scale 1, b is -1
    // and c is 1, so (1, 0) goes to (0, -1): the right side turns down, which is clockwise.
    t.a = scaleX_ * cosine;
    t.b = -scaleX_ * sine;
    t.c = scaleY_ * sine;
    t.d = scaleY_ * cosine;
    t.tx = position_.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = position_.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform result = nodeToParentTransform();
    // Each step appends the next ancestor's transform, innermost first; the order matters because
    // transforms do not commute.
    for (const Node* node = parent_; node; node = node->parent_) {
        result = result.then(node->nodeToParentTransform());
    }
    return result;
}

Point Node::convertToNodeSpace(Point worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(Point nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.location());
}

Rect Node::boundingBox() const {
    return boundsOf(nodeToParentTransform(), contentSize());
}

Rect Node::worldBoundingBox() const {
    return boundsOf(nodeToWorldTransform(), contentSize());
}

void Node::onEnter() {
    // Set before the children are visited, so that a child added by a handler enters at once
    // through insertChild. The checks in the loop then skip children that already entered or have
    // been moved away.
    running_ = true;
    // A child's onEnter may add or remove siblings; go through a copy.
    std::vector<RefPtr<Node>> current(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : current) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    updateTickerMembership();
}

// Runs in the reverse order of onEnter: the children leave first, while this node still counts as
// running.
void Node::onExit() {
    std::vector<RefPtr<Node>> current(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : current) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
    running_ = false;
    updateTickerMembership();
}

// May be reached several times in the same state, for example by two schedule calls in a row, so
// the Ticker's add and remove have to accept repeats.
void Node::updateTickerMembership() {
    if (running_ && hasWork()) {
        Ticker::shared().add(this);
    } else {
        Ticker::shared().remove(this);
    }
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval,
                    unsigned times, float delay) {
    Schedule entry;
    entry.key = key;
    entry.callback = std::make_shared<std::function<void(float)>>(std::move(callback));
    entry.interval = std::max(0.0f, interval);
    entry.callsLeft = times;
    // Only the first wait uses the delay. With an interval of 0.5 and a delay of 2, the calls are
    // due at about 2, 2.5 and 3 seconds.
    entry.wait = delay > 0 ? delay : entry.interval;
    for (Schedule& existing : schedules_) {
        if (existing.key == key && !existing.removed) {
            // Marked rather than erased, because tickSchedules may be walking the list by index
            // further up the call stack.
            existing.removed = true;
        }
    }
    schedules_.push_back(std::move(entry));
    if (!tickingSchedules_) {
        compactSchedules();
    }
    updateTickerMembership();
}

// With a delay of 0 or less, the wait is 0 and the callback runs on the node's next schedule tick.
void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    schedule(key, std::move(callback), 0, 1, delay);
}

void Node::unschedule(const std::string& key) {
    for (Schedule& entry : schedules_) {
        if (entry.key == key) {
            entry.removed = true;
        }
    }
    if (!tickingSchedules_) {
        compactSchedules();
    }
}

void Node::unscheduleAll() {
    for (Schedule& entry : schedules_) {
        entry.removed = true;
    }
    if (!tickingSchedules_) {
        compactSchedules();
    }
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(schedules_.begin(), schedules_.end(),
                       [&](const Schedule& e) { return e.key == key && !e.removed; });
}

// Calls each due entry at most once per tick. Members are used after the callbacks return, so the
// caller must keep this node alive throughout.
bool Node::tickSchedules(double dt) {
    tickingSchedules_ = true;
    bool called = false;
    // The size is taken up front, so entries added by a callback wait for the next tick.
    std::size_t size = schedules_.size();
    for (std::size_t i = 0; i < size && i < schedules_.size(); ++i) {
        if (schedules_[i].removed) {
            continue;
        }
        schedules_[i].elapsed += dt;
        // The small tolerance lets a sum of frame times that falls just short of the wait count as
        // due, instead of costing one more frame.
        if (schedules_[i].elapsed < schedules_[i].wait - 1e-4) {
            continue;
        }
        float sinceLast = static_cast<float>(schedules_[i].elapsed);
        // The entry may move while the callback adds schedules; work on indexes only.
        schedules_[i].elapsed = 0;
        schedules_[i].wait = schedules_[i].interval;
        bool last = false;
        // kForever is 0, so a count that has run down to 0 would read as endless; the entry must
        // be marked removed at once. Doing so before the call also makes isScheduled answer false
        // inside the last callback.
        if (schedules_[i].callsLeft != kForever) {
            last = --schedules_[i].callsLeft == 0;
        }
        // Held here, so that the callback may unschedule or replace itself.
        std::shared_ptr<std::function<void(float)>> callback = schedules_[i].callback;
        if (last) {
            schedules_[i].removed = true;
        }
        if (*callback) {
            (*callback)(sinceLast);
            called = true;
        }
    }
    tickingSchedules_ = false;
    compactSchedules();
    return called;
}

void Node::compactSchedules() {
    std::erase_if(schedules_, [](const Schedule& e) { return e.removed; });
}

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    // Listed, and so retained, before it starts. An action added while tickActions runs lies
    // beyond the size taken there and is first stepped in a later tick.
    actions_.emplace_back(action);
    action->startWithTarget(this);
    updateTickerMembership();
    return action;
}

void Node::stopAction(Action* action) {
    for (RefPtr<Action>& entry : actions_) {
        if (entry.get() == action) {
            // Clearing the slot may drop the last reference, so one is held until stop returns.
            // The slot is cleared first, so a nested stopAction for the same action finds nothing
            // to stop.
            RefPtr<Action> keep(action);
            entry = nullptr;
            action->stop();
            break;
        }
    }
    if (!tickingActions_) {
        compactActions();
    }
}

void Node::stopActionByTag(int tag) {
    if (Action* action = actionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActionsByTag(int tag) {
    // Ends because stopAction empties the slot and actionByTag skips empty slots, even when
    // compaction has to wait for a tick to finish.
    while (Action* action = actionByTag(tag)) {
        stopAction(action);
    }
}

void Node::stopAllActions() {
    for (RefPtr<Action>& entry : actions_) {
        if (entry) {
            RefPtr<Action> keep(entry);
            entry = nullptr;
            keep->stop();
        }
    }
    if (!tickingActions_) {
        compactActions();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    // Stopping work in the subtree can drop references to nodes, so the children are held by a
    // copy of the list.
    std::vector<RefPtr<Node>> current(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : current) {
        child->cleanup();
    }
}

Action* Node::actionByTag(int tag) const {
    for (const RefPtr<Action>& entry : actions_) {
        if (entry && entry->tag() == tag) {
            return entry.get();
        }
    }
    return nullptr;
}

// Counts filled slots instead of using the list's size, since stopped actions leave empty slots
// until the tick ends.
int Node::runningActionCount() const {
    return static_cast<int>(std::count_if(actions_.begin(), actions_.end(),
                                          [](const RefPtr<Action>& a) { return bool(a); }));
}

int Node::runningActionCountByTag(int tag) const {
    return static_cast<int>(
        std::count_if(actions_.begin(), actions_.end(),
                      [tag](const RefPtr<Action>& a) { return a && a->tag() == tag; }));
}

bool Node::tickActions(double dt) {
    tickingActions_ = true;
    bool changed = false;
    std::size_t size = actions_.size();
    for (std::size_t i = 0; i < size && i < actions_.size(); ++i) {
        // This reference keeps the action alive when its own step stops it and clears the slot.
        RefPtr<Action> action = actions_[i];
        if (!action) {
            continue;
        }
        // The step stands on the right of |=, which does not short-circuit, so later actions still
        // advance once one has reported a change.
        changed |= action->step(dt);
        // The step may have stopped it (or everything); only a still-listed action finishes here.
        if (i < actions_.size() && actions_[i] == action && action->isDone()) {
            actions_[i] = nullptr;
            action->stop();
        }
    }
    tickingActions_ = false;
    compactActions();
    return changed;
}

// Takes the smallest value over all live work. A schedule waiting 0.5 with 0.2 elapsed and an
// action quiet for 1 second give 0.3. Overdue schedules count as 0, never as negative.
double Node::quietSeconds() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const RefPtr<Action>& action : actions_) {
        if (action) {
            quiet = std::min(quiet, action->quietSeconds());
        }
    }
    for (const Schedule& entry : schedules_) {
        if (!entry.removed) {
            quiet = std::min(quiet, std::max(0.0, entry.wait - entry.elapsed));
        }
    }
    return quiet;
}

void Node::compactActions() {
    std::erase_if(actions_, [](const RefPtr<Action>& a) { return !a; });
}

// Must split the children as visit does, or touch order and drawing would disagree. Counting from
// 0, a node with one child at z-order -1 and one at 0 gets 1; the children get 0 and 2. Hidden
// nodes are numbered too.
void Node::numberInDrawOrder(int& counter) {
    sortChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->numberInDrawOrder(counter);
    }
    drawOrder_ = counter++;
    for (; i < children_.size(); ++i) {
        children_[i]->numberInDrawOrder(counter);
    }
}

// A hidden node ends the walk here, so its whole subtree is left out whatever the children's own
// flags say.
void Node::visit(RenderQueue& queue, const Transform& parentToScene, Color parentColor) {
    if (!visible_) {
        return;
    }
    sortChildren();
    Transform toScene = nodeToParentTransform().then(parentToScene);
    Color color = multiply(Color(color_.r, color_.g, color_.b, opacity_), parentColor);
    // Where the node does not cascade, children receive the parent's value untouched. A node of
    // opacity 128 under alpha 255 is drawn with 128; its children get 128 if it cascades opacity,
    // else 255.
    const Color childColor(
        cascadesColor_ ? color.r : parentColor.r, cascadesColor_ ? color.g : parentColor.g,
        cascadesColor_ ? color.b : parentColor.b, cascadesOpacity_ ? color.a : parentColor.a);
    // The index carries on from the first loop into the second, which relies on the sort above
    // putting negative z-orders first.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(queue, toScene, childColor);
    }
    draw(queue, toScene, color);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(queue, toScene, childColor);
    }
}

void Node::draw(RenderQueue&, const Transform&, Color) {}

// The name has no fixed length, so it is appended to the string rather than printed into the
// buffer.
std::string Node::description() const {
    char text[200];
    Size size = contentSize();
    std::snprintf(text, sizeof text, "tag=%d z=%d pos=(%.1f, %.1f) size=(%.1f x %.1f)%s", tag_,
                  zOrder_, position_.x, position_.y, size.width, size.height,
                  visible_ ? "" : " hidden");
    std::string result = text;
    if (!name_.empty()) {
        result += " name=\"" + name_ + "\"";
    }
    if (opacity_ != 255) {
        result += " opacity=" + std::to_string(opacity_);
    }
    return result;
}

}  // namespace engine
