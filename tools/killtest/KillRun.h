#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MoveLogReader.h"
#include "StoredStateCheck.h"

// The kill test itself. For every seed it plays in a data directory of its own: starts the
// autoplaying program with a move log and a status file, kills it with SIGKILL after a random
// time, checks what it left (StoredStateCheck) and starts it again on the same directory, as
// often as asked. The status file says which screen was on the stage when the kill came; the
// summary counts the kills per screen. The random times come from `random`, so a run can be
// repeated.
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

    // The screen a status file names, or "start-up" when there is none yet (killed before the
    // launch had finished).
    static std::string screenIn(const std::string& statusFile);
    // "kills by screen: game 12, menu 3": the most killed in first, ties by name.
    static std::string screenTally(const std::map<std::string, int>& kills);

  private:
    struct SeedTally {
        int kills = 0;
        int midGame = 0;
        std::size_t moves = 0;
        std::map<std::string, int> screens;
    };

    int runSeed(std::uint32_t seed, SeedTally& tally);
    std::vector<std::string> outputProblems(const std::string& outputFile) const;

    KillRunOptions options_;
    std::mt19937 random_;
};
