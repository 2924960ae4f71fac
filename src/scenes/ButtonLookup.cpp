/*
 * Reads a button's picture from its description text and sorts a node's children by layer.
 */
#include "scenes/ButtonLookup.h"

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"

namespace ButtonLookup {

bool showsPicture(const engine::Button* button, const char* picture) {
    // The quotes around the name make it match whole, not as part of a longer one.
    return button->description().find("button=\"" + std::string(picture) + "\"") !=
           std::string::npos;
}

std::vector<engine::Node*> inDrawOrder(const engine::Node* node) {
    std::vector<engine::Node*> children = node->children();
    std::stable_sort(children.begin(), children.end(),
                     [](engine::Node* a, engine::Node* b) { return a->zOrder() < b->zOrder(); });
    return children;
}

}  // namespace ButtonLookup
