#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Makes the target visible.
class Show : public InstantAction {
  public:
    static Show* create();
    Show* clone() const override;

  protected:
    void execute() override;

  private:
    Show() = default;
};

}  // namespace engine
