#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class Node;

// Retains a node and every ancestor it has at construction, and releases them at destruction.
// Wraps every call into game code (touch handlers, actions, schedules, custom events) so that a
// handler may remove its node, or any ancestor of it, and still use them until it returns.
// Chains up to 16 deep need no allocation.
class KeepAlive {
  public:
    explicit KeepAlive(Node* node);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    std::array<Node*, 16> near_{};
    std::size_t nearCount_ = 0;
    std::vector<Node*> far_;
};

}  // namespace engine
