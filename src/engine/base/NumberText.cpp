/*
 * Converts through the standard library where it has floating-point conversions, and otherwise
 * through the C functions, with results shaped like those of `from_chars`.
 */
#include "engine/base/NumberText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace engine {

#if defined(__cpp_lib_to_chars)

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::string shortestText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // `to_chars` writes no terminating zero, so the end comes from the result.
    return std::string(text, result.ptr);
}

#else

namespace {

// strtof and strtod, taking what from_chars takes: no leading blank or plus sign.
template <typename Number>
std::from_chars_result readWith(Number (*convert)(const char*, char**), const char* first,
                                const char* last, Number& value) {
    // The C functions read up to a terminating zero, which the range need not have; the copy
    // supplies it. Positions in the copy are turned back into positions from `first`.
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t') {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    // The conversions set `errno` on a range error but do not clear it on success, so an old value
    // would be mistaken for a new error.
    errno = 0;
    const Number read = convert(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    // `value` is left untouched, as on the other failures.
    if (errno == ERANGE) {
        return {first + (end - text.c_str()), std::errc::result_out_of_range};
    }
    value = read;
    return {first + (end - text.c_str()), std::errc()};
}

float toFloat(const char* text, char** end) {
    return std::strtof(text, end);
}

double toDouble(const char* text, char** end) {
    return std::strtod(text, end);
}

}  // namespace

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return readWith(&toFloat, first, last, value);
}

std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return readWith(&toDouble, first, last, value);
}

std::string shortestText(float value) {
    char text[32];
    // Tries more digits until the text reads back equal: 1.5 gives "2" with one digit, which
    // fails, then "1.5" with two. Nine digits are enough for any float, so the last form needs no
    // check. NaN equals nothing and also ends there.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

#endif

}  // namespace engine
