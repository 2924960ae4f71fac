/*
 * Builds small node trees and checks what the tree itself guarantees: child order, lookup,
 * cascading opacity and colour, coordinate conversion, enter and exit calls, and reference counts.
 * Harness supplies a running scene, and a subtree runs only while it hangs from that scene, so
 * some tests attach their nodes to it and others work on a detached parent. The expected
 * transforms are worked out for a 30 x 20 box, so that mixing up width and height shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Records enter and exit calls of the nodes it is given.
class Tracker : public Node {
  public:
    // The creator's reference is autoreleased, so a tracker has to be added to a parent or
    // retained to be kept.
    static Tracker* create(std::vector<std::string>& log, std::string name) {
        auto* node = new Tracker(log, std::move(name));
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Logged before the base call, which passes the enter on to the children, so a parent's
        // entry comes ahead of theirs.
        log_.push_back("enter " + label_);
        Node::onEnter();
    }
    void onExit() override {
        log_.push_back("exit " + label_);
        Node::onExit();
    }

  private:
    Tracker(std::vector<std::string>& log, std::string name) : log_(log), label_(std::move(name)) {}
    // Held by reference, so the vector must outlive the last enter or exit call of the node.
    std::vector<std::string>& log_;
    std::string label_;
};

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

void expectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->children()) {
        tags.push_back(child->tag());
    }
    return tags;
}

TEST(NodeTest, EqualZOrdersKeepInsertionOrderAndReorderedChildGoesLast) {
    Harness harness;
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), 0, 11);
    parent->addChild(Node::create(), 1, 12);
    parent->addChild(Node::create(), -1, 13);
    parent->addChild(Node::create(), 0, 14);
    // Sorted by z-order first (-1, 0, 0, 1, 1), then by insertion within a value: 11 came before
    // 14, and 10 before 12.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 10, 12}));

    // Setting the value it already has still counts as a reorder: 11 moves behind 14, its equal.
    parent->childByTag(11)->setZOrder(0);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 14, 11, 10, 12}));
    // A trip to 69 and back puts 12 behind 10 again, where it already was, so the order stays as
    // it is.
    parent->childByTag(12)->setZOrder(69);
    parent->childByTag(12)->setZOrder(1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 14, 11, 10, 12}));
}

TEST(NodeTest, LookupAndRemovalByTag) {
    Harness harness;
    Node* parent = Node::create();
    Node* a = Node::create();
    a->setName("a");
    parent->addChild(a, 0, 5);
    parent->addChild(Node::create(), 0, 6);
    EXPECT_EQ(parent->childByTag(5), a);
    EXPECT_EQ(parent->childByName("a"), a);
    EXPECT_EQ(parent->childByTag(99), nullptr);
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->childByTag(5), nullptr);
    EXPECT_EQ(parent->childCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->childCount(), 0u);
}

TEST(NodeTest, OpacityAndColourCascadeToChildren) {
    Harness harness;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(grandchild->opacity(), 255);
    // Each level scales the one below: 128 * 128 / 255 is about 64, while the grandchild's own
    // opacity stays 255.
    EXPECT_EQ(grandchild->displayedOpacity(), 64);
    parent->setColor(Color(255, 0, 128));
    grandchild->setColor(Color(128, 255, 255));
    // Channels multiply in the same way: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 /
    // 255 = 128.
    EXPECT_EQ(grandchild->displayedColor(), Color(128, 0, 128));
}

TEST(NodeTest, TransformsAndBoundingBoxesOnANonSquareNode) {
    Harness harness;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    harness.scene()->addChild(parent);
    Node* box = Node::create();
    box->setContentSize(Size(30, 20));
    box->setAnchorPoint(Point(0.5f, 0.5f));
    box->setPosition(10, 40);
    parent->addChild(box);

    // The anchor lies 15 right of and 10 above the content's corner, so the corner is at (10 - 15,
    // 40 - 10); the world box adds the parent's (100, 50).
    expectNear(box->boundingBox(), Rect(-5, 30, 30, 20));
    expectNear(box->worldBoundingBox(), Rect(95, 80, 30, 20));

    // A quarter turn clockwise swaps width and height about the anchor.
    box->setRotation(90);
    // Centred on (10, 40), a box now 20 wide and 30 high starts at (10 - 10, 40 - 15).
    expectNear(box->boundingBox(), Rect(0, 25, 20, 30));
    // The bottom-left corner of the content goes to the top-left after turning clockwise.
    expectNear(box->convertToWorldSpace(Point(0, 0)), Point(100, 105));
    expectNear(box->convertToNodeSpace(Point(100, 105)), Point(0, 0));

    box->setRotation(0);
    box->setScale(2, 0.5f);
    // The scaled size is 60 x 10, still centred on (10, 40).
    expectNear(box->boundingBox(), Rect(-20, 35, 60, 10));
    // The anchor is at (110, 90) in the world. An offset of (2, 2) from it, divided by the scales
    // 2 and 0.5, is (1, 4) in the node, added to the anchor's (15, 10).
    expectNear(box->convertToNodeSpace(Point(110 + 2 * 1, 90 + 0.5f * 4)), Point(16, 14));
}

TEST(NodeTest, EnterAndExitReachTheWholeSubtreeOnce) {
    Harness harness;
    std::vector<std::string> log;
    Tracker* parent = Tracker::create(log, "parent");
    Tracker* child = Tracker::create(log, "child");
    parent->addChild(child);
    EXPECT_TRUE(log.empty());

    harness.scene()->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    EXPECT_TRUE(child->isRunning());

    // A child added to a node that is already running enters at once, not with the next change of
    // the scene.
    Tracker* late = Tracker::create(log, "late");
    child->addChild(late);
    EXPECT_EQ(log.back(), "enter late");

    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit parent", "exit child", "exit late"}));
    EXPECT_FALSE(late->isRunning());
}

TEST(NodeTest, ParentKeepsChildrenAliveAndReleasesThemWhenRemoved) {
    Harness harness;
    Node* parent = Node::create();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->referenceCount(), 3u);  // creator's autoreleased one, ours, the parent's
    parent->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 2u);
    // Balances the retain above; the creator's autoreleased reference is the one left.
    child->release();
}

TEST(NodeTest, AChildWithAParentIsNotAddedTwice) {
    Harness harness;
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The second add is ignored rather than moving the child: it has to leave its first parent
    // before it can join another.
    second->addChild(child);
    EXPECT_EQ(child->parent(), first);
    EXPECT_EQ(second->childCount(), 0u);
}

}  // namespace
}  // namespace engine
