/*
 * Feeds one shared time to several parts, each scaled by its own duration. startWithTarget starts
 * them all and clears finished_, apply ends a part once its time is up, and stop ends those still
 * running. A part marked in finished_ gets no further apply or stop until the next start.
 */
#include "engine/actions/Together.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

double longestDuration(const std::vector<IntervalAction*>& actions) {
    double longest = 0;
    for (const IntervalAction* action : actions) {
        if (action) {
            longest = std::max(longest, action->duration());
        }
    }
    return longest;
}

}  // namespace

Together* Together::create(const std::vector<IntervalAction*>& actions) {
    auto* together = new Together(actions);
    together->autorelease();
    return together;
}

Together* Together::create(std::initializer_list<IntervalAction*> actions) {
    return create(std::vector<IntervalAction*>(actions));
}

Together::Together(const std::vector<IntervalAction*>& actions)
    : IntervalAction(longestDuration(actions)) {
    for (IntervalAction* action : actions) {
        if (action) {
            actions_.emplace_back(action);
        }
    }
    // Sized after null entries are dropped, so each flag matches the action at the same index.
    finished_.assign(actions_.size(), 0);
}

Together* Together::clone() const {
    std::vector<IntervalAction*> copies;
    for (const RefPtr<IntervalAction>& action : actions_) {
        copies.push_back(static_cast<IntervalAction*>(action->clone()));
    }
    return create(copies);
}

void Together::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (const RefPtr<IntervalAction>& action : actions_) {
        action->startWithTarget(target);
    }
}

void Together::update(float progress) {
    apply(progress);
}

bool Together::apply(float progress) {
    bool changed = false;
    double time = progress * duration();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        RefPtr<IntervalAction> action = actions_[i];
        double length = action->duration();
        if (progress >= 1.0f || time >= length - kTimeTolerance) {
            // Marked before the last apply, so a stop called from a handler skips this part and it
            // is stopped once, below.
            finished_[i] = 1;
            changed |= action->apply(1.0f);
            action->stop();
        } else {
            // With parts of 1 s and 2 s, progress 0.25 means 0.5 s: the first gets 0.5, the second
            // 0.25.
            changed |= action->apply(static_cast<float>(time / length));
        }
    }
    return changed;
}

void Together::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
    IntervalAction::stop();
}

double Together::quietSeconds() const {
    double quiet = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            // The smallest value wins, since the whole is quiet only while each running part is: 3
            // and 1 give 1.
            quiet = std::min(quiet, actions_[i]->quietSeconds());
        }
    }
    // Infinity is also what remains when no part is running, and that reports 0.
    return std::isinf(quiet) ? 0 : quiet;
}

}  // namespace engine
