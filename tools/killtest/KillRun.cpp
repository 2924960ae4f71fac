/*
 * Starts the game program again and again on the same data folder, kills it after a random delay
 * and checks that what it stored agrees with the moves it logged. `run` goes through the seeds,
 * and `runSeed` does the kills of one seed, carrying the logged games and the last stored state
 * from one kill to the next. Problems are counted and printed, not thrown, while a tally gathers
 * kills, moves and screens over all seeds.
 */
#include "KillRun.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "ChildProcess.h"
#include "FailureReports.h"
#include "main/StatusFile.h"

namespace fs = std::filesystem;

namespace {

// Autoplay with a number of games runs on the virtual clock, as fast as the machine allows; the
// kill comes long before this many games are over.
constexpr const char* kEndlessGames = "1000000";

}  // namespace

// `random_` is seeded from the member, since the parameter has been moved from by then.
KillRun::KillRun(KillRunOptions options) : options_(std::move(options)), random_(options_.random) {}

// Returns the number of problems over all seeds, 0 when every check passed.
int KillRun::run() {
    int problems = 0;
    SeedTally total;
    for (const std::uint32_t seed : options_.seeds) {
        problems += runSeed(seed, total);
    }
    std::printf("kill test: %d kills over %zu seeds, %d mid-game, %zu moves logged, %d problems\n",
                total.kills, options_.seeds.size(), total.midGame, total.moves, problems);
    std::printf("%s\n", screenTally(total.screens).c_str());
    return problems;
}

// A status file that is missing or has no screen entry gives "start-up": the kill came before a
// screen was recorded.
std::string KillRun::screenIn(const std::string& statusFile) {
    std::ifstream file(statusFile);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::string screen = StatusFile::valueOf(text, "screen");
    return screen.empty() ? "start-up" : screen;
}

std::string KillRun::screenTally(const std::map<std::string, int>& kills) {
    // The map is ordered by name and the sort is stable, so equal counts stay alphabetical: game
    // 3, menu 5, shop 3 becomes "menu 5, game 3, shop 3".
    std::vector<std::pair<std::string, int>> ordered(kills.begin(), kills.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text = "kills by screen:";
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        text += (i ? ", " : " ") + ordered[i].first + " " + std::to_string(ordered[i].second);
    }
    return text;
}

int KillRun::runSeed(std::uint32_t seed, SeedTally& tally) {
    const fs::path base = fs::path(options_.root) / ("seed-" + std::to_string(seed));
    const fs::path data = base / "data";
    std::error_code error;
    // Emptied once per seed and not per kill: each run must find the data its killed predecessor
    // left, but nothing from an earlier test.
    fs::remove_all(base, error);
    fs::create_directories(data, error);

    // Both limits are included, so the minimum must not exceed the maximum.
    std::uniform_int_distribution<int> delay(options_.minMilliseconds, options_.maxMilliseconds);
    std::vector<StoredGame> logged;
    std::optional<StoredState> previous;
    int problems = 0;
    for (int kill = 0; kill < options_.killsPerSeed; ++kill) {
        const std::string log = (base / ("moves-" + std::to_string(kill) + ".log")).string();
        const std::string output = (base / ("output-" + std::to_string(kill) + ".txt")).string();
        const std::string status = (base / ("status-" + std::to_string(kill) + ".txt")).string();
        // Each run gets its own seed while the data folder stays the same: seed 1 plays with 1,
        // 7920, 15839 and so on, wrapping around in unsigned arithmetic.
        std::vector<std::string> arguments = {options_.program,
                                              "--headless",
                                              options_.tour ? "--autoplay=tour" : "--autoplay",
                                              "--games",
                                              kEndlessGames,
                                              "--seed",
                                              std::to_string(seed + 7919u * kill),
                                              "--data-dir",
                                              data.string(),
                                              "--move-log",
                                              log,
                                              "--status-file",
                                              status};
        if (!options_.assets.empty()) {
            arguments.insert(arguments.end(), {"--assets", options_.assets});
        }
        auto child = ChildProcess::start(arguments, output);
        if (!child) {
            std::printf("seed %u: cannot start %s\n", seed, options_.program.c_str());
            // Counts as one problem and gives up the seed's remaining kills.
            return problems + 1;
        }
        const int waited = delay(random_);
        std::this_thread::sleep_for(std::chrono::milliseconds(waited));
        // Asked before the signal is sent; afterwards an end of the program's own could not be
        // told from the kill.
        const bool ranUntilKilled = child->running();
        child->kill(SIGKILL);
        // Waiting first means the program no longer writes when its status, log and store are read
        // below.
        const auto exit = child->wait();
        const std::string screen = screenIn(status);

        const auto moves = MoveLogReader::read(log);
        logged.insert(logged.end(), moves.begin(), moves.end());
        const StoredState state = StoredState::read(data.string(), (base / "check").string());
        // The state is compared with the moves of all runs of this seed so far, this one included.
        // The first kill has no earlier state and passes null.
        auto found = StoredStateCheck::problems(state, logged, previous ? &*previous : nullptr);
        if (!ranUntilKilled) {
            // A program that aborted shows here as status -1, signal 6.
            found.push_back("the program ended by itself (status " + std::to_string(exit.code) +
                            ", signal " + std::to_string(exit.signal) + ")");
        }
        for (auto& problem : outputProblems(output)) {
            found.push_back(std::move(problem));
        }
        const bool midGame = state.board.has_value();
        // The next run starts from what was stored, logged or not.
        if (const auto stored = state.savedGame();
            stored && found.empty() && (logged.empty() || logged.back() != *stored)) {
            // Added only when the check found nothing, and not when the log already ends with this
            // game. The next check then has the stored game as its starting point, even if the
            // kill fell between saving and logging.
            logged.push_back(*stored);
        }
        std::printf("seed %u kill %d after %d ms in %s: %zu moves logged, %s: %s\n", seed, kill,
                    waited, screen.c_str(), moves.size(), midGame ? "game saved" : "no saved game",
                    found.empty() ? "ok" : "PROBLEM");
        for (const auto& problem : found) {
            std::printf("    %s\n", problem.c_str());
        }
        // Shows the kill's result at once, even when the output goes to a file or pipe.
        std::fflush(stdout);
        problems += static_cast<int>(found.size());
        tally.kills += 1;
        tally.midGame += midGame ? 1 : 0;
        // Counts the moves read from this run's log, not the stored game that may have been added
        // to `logged`.
        tally.moves += moves.size();
        tally.screens[screen] += 1;
        previous = state;
    }
    return problems;
}

// An output file that cannot be read gives an empty text and so no problems.
std::vector<std::string> KillRun::outputProblems(const std::string& outputFile) const {
    std::ifstream file(outputFile);
    const std::string output((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    for (const std::string& report : failureReportsIn(output)) {
        problems.push_back("the program reported: " + report);
    }
    return problems;
}
