#pragma once

#include <string>

// The shipped files the rules cannot play without: the asset root itself and score.csv, the
// points per super-chain size. Without the table every robot pays nothing, so a game would run
// and its poor score go into the ranking as if it were real. The programs ask before anything
// is stored and refuse to start; missing pictures and sounds are not asked about (they fall back
// to defaults and the game goes on), nor is robots.csv (it only names the robots).
class RuleTables {
  public:
    static constexpr const char* kScoreTable = "score.csv";

    // What keeps the rules from playing, naming the folder or file (missing, unreadable, empty,
    // or holding no points for any chain size); empty when all is in place. Looks through the
    // asset search paths, which must be set.
    static std::string problem();
};
