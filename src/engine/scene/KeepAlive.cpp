/*
 * Walks the parent chain once and records what it retained, so the destructor releases exactly
 * those nodes even if the chain has changed since.
 */
#include "engine/scene/KeepAlive.h"

#include "engine/scene/Node.h"

namespace engine {

KeepAlive::KeepAlive(Node* node) {
    for (Node* n = node; n; n = n->parent()) {
        n->retain();
        if (nearCount_ < near_.size()) {
            near_[nearCount_++] = n;
        } else {
            far_.push_back(n);
        }
    }
}

KeepAlive::~KeepAlive() {
    for (std::size_t i = 0; i < nearCount_; ++i) {
        near_[i]->release();
    }
    for (Node* n : far_) {
        n->release();
    }
}

}  // namespace engine
