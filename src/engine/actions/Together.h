#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/IntervalAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs its actions at the same time on the target; it lasts as long as the longest of them.
// Each one finishes (last update at progress 1, then stop) when its own duration is reached.
// Null entries are skipped. Retains its actions.
class Together : public IntervalAction {
  public:
    static Together* create(const std::vector<IntervalAction*>& actions);
    static Together* create(std::initializer_list<IntervalAction*> actions);
    Together* clone() const override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    bool apply(float progress) override;
    void stop() override;
    double quietSeconds() const override;

  private:
    explicit Together(const std::vector<IntervalAction*>& actions);

    std::vector<RefPtr<IntervalAction>> actions_;
    std::vector<char> finished_;
};

}  // namespace engine
