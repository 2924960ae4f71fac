#pragma once

#include <set>

#include "game/Chain.h"

// Chains ordered lexicographically by their cells: the first differing cell decides, and a
// chain that is a prefix of another sorts first.
using ChainSet = std::set<Chain>;
