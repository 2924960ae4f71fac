#pragma once

#include <string>

#include "Picture.h"

// The rank letters S, A, B, C and D as gear badges: large for the result screen
// ("rank_%s.png"), small for the ranking rows ("rank_%s_small.png").
namespace rank_pictures {

const char* const kLetters[] = {"S", "A", "B", "C", "D"};

Picture rank(const std::string& letter, bool small);

}  // namespace rank_pictures
