/*
 * Cuts text into pieces at a delimiter.
 */
#include "game/TextPieces.h"

namespace TextPieces {

std::vector<std::string> split(const std::string& text, char delimiter,
                               std::vector<std::string>& items) {
    std::istringstream stream(text);
    std::string item;
    while (std::getline(stream, item, delimiter)) {
        items.push_back(item);
    }
    // A copy of the whole vector, including whatever the caller had in it before.
    return items;
}

}  // namespace TextPieces
