#pragma once

// Questions the desktop keys and the screen tour ask of a screen's node tree: which picture a
// button shows, and the order in which a node's children are drawn (and so touched, reversed).
#include <vector>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace ButtonLookup {

// Whether `button` shows the picture named `picture` (a frame name such as "btn_close.png").
bool showsPicture(const engine::Button* button, const char* picture);

// Children in drawing order: by z-order, ties in the order they were added.
std::vector<engine::Node*> inDrawOrder(const engine::Node* node);

}  // namespace ButtonLookup
