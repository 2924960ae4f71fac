/*
 * Declares an instant action without settings, so a clone is simply a new one.
 */
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

// Hides the target.
class Hide : public InstantAction {
  public:
    static Hide* create();
    Hide* clone() const override;

  protected:
    void execute() override;

  private:
    Hide() = default;
};

}  // namespace engine
