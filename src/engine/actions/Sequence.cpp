/*
 * Plays its parts in order by turning progress into a time and comparing it with each part's end
 * time. apply walks on from current_, finishing the parts whose end is reached, then gives the
 * next one its own share. current_ and currentStarted_ carry the position between calls;
 * startWithTarget resets them, and stop uses them to find the part under way.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {

double totalDuration(const std::vector<IntervalAction*>& actions) {
    double total = 0;
    for (const IntervalAction* action : actions) {
        if (action) {
            total += action->duration();
        }
    }
    return total;
}

}  // namespace

Sequence* Sequence::create(const std::vector<IntervalAction*>& actions) {
    auto* sequence = new Sequence(actions);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::create(std::initializer_list<IntervalAction*> actions) {
    return create(std::vector<IntervalAction*>(actions));
}

Sequence::Sequence(const std::vector<IntervalAction*>& actions)
    : IntervalAction(totalDuration(actions)) {
    double end = 0;
    for (IntervalAction* action : actions) {
        if (action) {
            actions_.emplace_back(action);
            end += action->duration();
            // Holds the end time of the part at the same index: durations 1, 0 and 2 give 1, 1 and
            // 3.
            ends_.push_back(end);
        }
    }
}

Sequence* Sequence::clone() const {
    std::vector<IntervalAction*> copies;
    for (const RefPtr<IntervalAction>& action : actions_) {
        copies.push_back(static_cast<IntervalAction*>(action->clone()));
    }
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float progress) {
    apply(progress);
}

bool Sequence::apply(float progress) {
    bool changed = false;
    double time = progress * duration();
    // The target may be removed by one of the actions; later ones still get it.
    Node* target = target_;
    while (current_ < actions_.size()) {
        IntervalAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        // Progress 1 finishes the remaining parts whatever rounding did to time.
        if (progress >= 1.0f || time >= ends_[current_] - kTimeTolerance) {
            // Moving on before the last apply means a stop called from a handler finds no started
            // part, so this one is stopped once, below.
            ++current_;
            currentStarted_ = false;
            RefPtr<IntervalAction> keep(action);
            changed |= action->apply(1.0f);
            action->stop();
            continue;
        }
        double start = ends_[current_] - action->duration();
        // With durations 1 and 2, time 2 gives the second part (2 - 1) / 2 = 0.5.
        changed |= action->apply(
            static_cast<float>(std::clamp((time - start) / action->duration(), 0.0, 1.0)));
        break;
    }
    return changed;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
        currentStarted_ = false;
    }
    IntervalAction::stop();
}

double Sequence::quietSeconds() const {
    return current_ < actions_.size() && currentStarted_ ? actions_[current_]->quietSeconds() : 0;
}

}  // namespace engine
