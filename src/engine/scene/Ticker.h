#pragma once

#include <vector>

namespace engine {

class Node;

// The nodes that have schedules or actions and are on the stage: the frame loop advances them
// through `tick`, schedules of every node first, then actions. Nodes join and leave by
// themselves (on entering and leaving the stage, on their first action or schedule, when they
// are deleted); the ticker does not retain them, except each one during its own callbacks, so a
// node that removes itself from inside one stays alive until the callback returns.
//
// A tick tells whether it changed the picture: a schedule's callback ran, or some action's step
// may have changed something (an action that only waits, a delay or a loop between its moves,
// does not count), so frames in which nothing but waiting happens need not be drawn.
class Ticker {
  public:
    static Ticker& shared();

    void add(Node* node);
    void remove(Node* node);
    // True when the tick may have changed the picture: a schedule's callback was called, or an
    // action's step changed something.
    bool tick(double dt);
    bool empty() const { return count_ == 0; }
    // Some node on the stage has a running action (a waiting schedule alone changes nothing).
    bool hasRunningActions() const;
    // The next tick is likely to change the picture: work was added since the last tick, or the
    // last tick changed something and some running action is not waiting. Loops that only wait
    // do not keep this true, not even in the tick after their change.
    bool expectsChange() const;
    // Seconds from the last tick until the next one may change the picture: 0 while change is
    // expected, the time left until the first schedule or delay ends while nodes only wait,
    // infinity when no node has work.
    double quietSeconds() const;
    // Drops every node (a runtime reset between tests).
    void clear();

  private:
    Ticker() = default;
    void compact();
    // The time until the first delay or schedule of a node on the stage ends, ignoring whether
    // change is expected.
    double waitingSeconds() const;

    std::vector<Node*> nodes_;
    std::size_t count_ = 0;
    bool ticking_ = false;
    bool newWork_ = false;
    bool movedLastTick_ = false;
};

}  // namespace engine
