#pragma once

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

// Runs its inner action on another node (the bound node), whichever node runs the BoundAction:
// a sequence on a screen can move one of its children, then fade another. It retains the bound
// node and the inner action; the bound node need not be on the stage.
class BoundAction : public IntervalAction {
  public:
    static BoundAction* create(Node* boundNode, IntervalAction* action);
    BoundAction* clone() const override;

    Node* boundNode() const { return bound_.get(); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool apply(float progress) override;
    void stop() override;
    double quietSeconds() const override;

  private:
    BoundAction(Node* boundNode, IntervalAction* action);

    RefPtr<Node> bound_;
    RefPtr<IntervalAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace engine
