#pragma once

#include <string>
#include <vector>

#include "game/TextPieces.h"

// Text cut at a delimiter and values joined with a separator.
namespace Utils {

// Pieces between delimiters, appended to `items`: "1,,2" gives 1, "", 2; a trailing
// delimiter adds nothing ("1,2," gives 1, 2) and empty text gives no pieces.
inline std::vector<std::string> split(const std::string& text, char delimiter,
                                      std::vector<std::string>& items) {
    return TextPieces::split(text, delimiter, items);
}
inline std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> items;
    return TextPieces::split(text, delimiter, items);
}

template <typename Iterator>
std::string join(Iterator begin, Iterator end, const std::string& separator) {
    return TextPieces::join(begin, end, separator);
}

}  // namespace Utils
