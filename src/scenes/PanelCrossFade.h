#pragma once

#include <functional>

namespace engine {
class Action;
class Node;
}  // namespace engine

// The page change of the paged screens: the outgoing panel and each of its direct children fade
// out over 0.1 s, then the incoming panel (already added, at opacity 0) and each of its direct
// children fade in over 0.1 s; then `done` runs. The returned action is meant for the screen
// that holds both panels; it retains them until it has finished.
class PanelCrossFade {
  public:
    static constexpr float kFadeSeconds = 0.1f;

    static engine::Action* create(engine::Node* outgoing, engine::Node* incoming,
                                  std::function<void()> done);
};
