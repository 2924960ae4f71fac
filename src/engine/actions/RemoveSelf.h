#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Removes the target from its parent (it stays alive until the step ends).
class RemoveSelf : public InstantAction {
  public:
    static RemoveSelf* create();
    RemoveSelf* clone() const override;

  protected:
    void execute() override;

  private:
    RemoveSelf() = default;
};

}  // namespace engine
