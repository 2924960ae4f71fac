#pragma once

#include <sstream>
#include <string>
#include <vector>

// Cutting text at a delimiter and joining values with a separator, as the saved game and the
// robot keys need them.
namespace TextPieces {

// Pieces between delimiters, appended to `items`: "1,,2" gives 1, "", 2; a trailing delimiter
// adds nothing ("1,2," gives 1, 2) and empty text gives no pieces.
std::vector<std::string> split(const std::string& text, char delimiter,
                               std::vector<std::string>& items);

// The elements' text forms with the separator between them; empty for an empty range.
template <typename Iterator>
std::string join(Iterator begin, Iterator end, const std::string& separator) {
    std::ostringstream out;
    for (Iterator it = begin; it != end; ++it) {
        if (it != begin) {
            out << separator;
        }
        out << *it;
    }
    return out.str();
}

}  // namespace TextPieces
