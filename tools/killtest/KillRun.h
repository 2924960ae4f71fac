#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MoveLogReader.h"
#include "StoredStateCheck.h"

// The kill test itself. For every seed it plays in a data directory of its own: starts the
// autoplaying program with a move log, kills it with SIGKILL after a random time, checks what it
// left (StoredStateCheck) and starts it again on the same directory, as often as asked. The
// random times come from `random`, so a run can be repeated.
struct KillRunOptions {
    std::string program;  // the quorvel executable
    std::string root;     // the seeds' data directories and logs go below it
    std::string assets;   // --assets for the program; empty for its default
    bool tour = false;    // the bot also visits every screen around the game (--autoplay=tour)
    std::vector<std::uint32_t> seeds{1};
    int killsPerSeed = 5;
    int minMilliseconds = 150;
    int maxMilliseconds = 2500;
    std::uint32_t random = 1;
};

class KillRun {
  public:
    explicit KillRun(KillRunOptions options);

    // Prints one line per kill and a summary; answers the number of problems found.
    int run();

  private:
    struct SeedTally {
        int kills = 0;
        int midGame = 0;
        std::size_t moves = 0;
    };

    int runSeed(std::uint32_t seed, SeedTally& tally);
    std::vector<std::string> outputProblems(const std::string& outputFile) const;

    KillRunOptions options_;
    std::mt19937 random_;
};
