#pragma once

namespace engine {
class Node;
}

// Gives a full-screen layer the one-by-one touch listener that claims and swallows every touch,
// so nothing drawn beneath it can be touched while it is on the stage, shown or not (the
// game-over message guards the ended game while it waits hidden for its turn). The listener is tied
// to the node: the dispatcher owns it and drops it with the node.
class TouchSwallower {
  public:
    static void install(engine::Node* node);
};
