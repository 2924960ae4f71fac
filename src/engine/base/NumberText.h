#pragma once

#include <charconv>
#include <string>
#include <type_traits>

namespace engine {

// Numbers read from and written as text the way std::from_chars and std::to_chars do it, also
// with a standard library that lacks their floating-point forms (the browser build's): there the
// C library's conversions stand in, in the "C" locale, which is the only one that build has.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
// The shortest text that reads back as the same float.
std::string shortestText(float value);

template <typename Number>
std::from_chars_result numberFromChars(const char* first, const char* last, Number& value) {
    if constexpr (std::is_floating_point_v<Number>) {
        return floatFromChars(first, last, value);
    } else {
        return std::from_chars(first, last, value);
    }
}

}  // namespace engine
