#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its actions one after the other on the target; it lasts the sum of their durations.
// Each action starts when the one before has finished (with its last update at progress 1), in
// the same step, so zero-duration actions reached in a step all act in that step, in order.
// Null entries are skipped. The sequence retains its actions.
class Sequence : public IntervalAction {
  public:
    static Sequence* create(const std::vector<IntervalAction*>& actions);
    static Sequence* create(std::initializer_list<IntervalAction*> actions);
    Sequence* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    // Changed when any part it updated in this call may have changed the picture.
    bool apply(float progress) override;
    void stop() override;
    double quietSeconds() const override;

  private:
    explicit Sequence(const std::vector<IntervalAction*>& actions);

    std::vector<RefPtr<IntervalAction>> actions_;
    std::vector<double> ends_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
