#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. A node runs it (`Node::runAction`), which retains it and calls
// `startWithTarget`; the frame loop then calls `step` every frame until `isDone`, and `stop` when
// it finishes or is stopped. Stopping restores nothing: the target keeps what the action last set.
//
// `step` tells whether it may have changed what is on screen, so that frames in which every
// running action only waits (a delay, a loop between its moves) need not be drawn.
//
// The target is not retained: the node owns its actions, so it outlives them.
class Action : public Ref {
  public:
    static constexpr int kNoTag = -1;

    // A new copy in its initial state, autoreleased; repeats run copies of what they repeat.
    virtual Action* clone() const = 0;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // True when the step may have changed the picture.
    virtual bool step(double dt) = 0;
    virtual bool isDone() const = 0;
    // How long from now the action is sure to leave the picture as it is (what is left of a
    // delay); 0 when its next step may change something. The frame loop sleeps that long.
    virtual double quietSeconds() const { return 0; }
    virtual void stop() { target_ = nullptr; }

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;

  private:
    int tag_ = kNoTag;
};

}  // namespace engine
