#include "engine/scene/Ticker.h"

#include <algorithm>
#include <limits>

#include "engine/scene/KeepAlive.h"
#include "engine/scene/Node.h"

namespace engine {

Ticker& Ticker::shared() {
    static Ticker ticker;
    return ticker;
}

void Ticker::add(Node* node) {
    // New work is stepped in the next frame, whether or not it ends up changing anything.
    newWork_ = true;
    if (node->tickerIndex_ >= 0) {
        return;
    }
    node->tickerIndex_ = static_cast<long>(nodes_.size());
    nodes_.push_back(node);
    ++count_;
}

void Ticker::remove(Node* node) {
    if (node->tickerIndex_ < 0) {
        return;
    }
    nodes_[static_cast<std::size_t>(node->tickerIndex_)] = nullptr;
    node->tickerIndex_ = -1;
    --count_;
    if (!ticking_) {
        compact();
    }
}

bool Ticker::tick(double dt) {
    ticking_ = true;
    newWork_ = false;
    bool moved = false;
    // Nodes that join during this tick wait for the next one.
    std::size_t size = nodes_.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (Node* node = nodes_[i]) {
            KeepAlive keep(node);
            moved |= node->tickSchedules(dt);
        }
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (Node* node = nodes_[i]) {
            KeepAlive keep(node);
            moved |= node->tickActions(dt);
        }
    }
    for (Node* node : nodes_) {
        if (node && !node->hasWork()) {
            remove(node);
        }
    }
    ticking_ = false;
    compact();
    movedLastTick_ = moved;
    return moved;
}

// After a change the next tick is expected to change too, unless every running action is
// waiting: a flip followed by a delay leaves the whole delay to sleep through.
bool Ticker::expectsChange() const {
    return newWork_ || (movedLastTick_ && hasRunningActions() && waitingSeconds() <= 0);
}

double Ticker::quietSeconds() const {
    return expectsChange() ? 0 : waitingSeconds();
}

double Ticker::waitingSeconds() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (const Node* node : nodes_) {
        if (node) {
            quiet = std::min(quiet, node->quietSeconds());
        }
    }
    return quiet;
}

bool Ticker::hasRunningActions() const {
    for (const Node* node : nodes_) {
        if (node && node->hasActions()) {
            return true;
        }
    }
    return false;
}

void Ticker::clear() {
    for (Node* node : nodes_) {
        if (node) {
            node->tickerIndex_ = -1;
        }
    }
    nodes_.clear();
    count_ = 0;
    newWork_ = false;
    movedLastTick_ = false;
}

void Ticker::compact() {
    if (nodes_.size() == count_) {
        return;
    }
    std::size_t kept = 0;
    for (Node* node : nodes_) {
        if (node) {
            node->tickerIndex_ = static_cast<long>(kept);
            nodes_[kept++] = node;
        }
    }
    nodes_.resize(kept);
}

}  // namespace engine
