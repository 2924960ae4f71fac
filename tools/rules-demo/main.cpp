// Plays whole games headless with the rules alone, the way the game screen drives them: drops
// on random fitting cells, merges of colour chains, robots built from super chains, each move
// in the screen's order of calls, saved after every move. Prints one game move by move, or the
// spread of scores, days and robots over many games.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameMove.h"
#include "game/GamePlayController.h"
#include "game/MoveOutcome.h"
#include "game/MovePlanner.h"
#include "game/RandomStream.h"
#include "game/RuleTables.h"

namespace {

// An empty `dataDir` asks for a temporary folder, an unset `seed` leaves the random sources as
// they are, and a non-empty `error` keeps main() from playing.
struct Options {
    MovePlanner::Strategy player = MovePlanner::Strategy::Random;
    std::optional<std::uint32_t> seed;
    int games = 1;
    std::string dataDir;
    bool help = false;
    std::string error;
};

// What is kept of a finished game. Each entry of `robots` is a key of type and variant joined by
// an underscore, such as "3_2".
struct GameResult {
    int score = 0;
    int days = 0;
    std::vector<std::string> robots;
};

// Bounds a game that neither runs out of moves nor reports its end.
constexpr int kMoveLimit = 1000000;

void printUsage() {
    std::puts(
        "usage: quorvel-rules-demo [--seed N] [--games N] [--data-dir DIR] [--player P]\n"
        "  --seed N      repeatable games (game k uses seed N + k)\n"
        "  --games N     play N games and print the spread of the results\n"
        "  --data-dir D  keep the settings store in D (default: a temporary folder)\n"
        "  --player P    random (default): random fitting drops, any waiting merge;\n"
        "                greedy: drops that keep room and chains, merges that grow one\n"
        "                super chain, robots from super chains as large as the board allows");
}

// Empty text and text after the digits are refused. A number too large for long long comes back as
// the nearest limit of that type, which the range tests in parseOptions() then turn down.
std::optional<long long> parseNumber(const char* text) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// Reading goes on after a bad option, so the message of the last one is what remains. A flag that
// lacks its value fails its `hasValue` test and ends in the last branch as an incomplete option.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        bool hasValue = i + 1 < argc;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--seed" && hasValue) {
            std::optional<long long> value = parseNumber(argv[++i]);
            // The range is tested on the wide type, before the cast could cut a larger number down
            // to 32 bits.
            if (!value || *value < 0 || *value > UINT32_MAX) {
                options.error = "--seed needs a number from 0 to 4294967295";
            } else {
                options.seed = static_cast<std::uint32_t>(*value);
            }
        } else if (flag == "--games" && hasValue) {
            std::optional<long long> value = parseNumber(argv[++i]);
            if (!value || *value < 1 || *value > 1000000) {
                options.error = "--games needs a number from 1 to 1000000";
            } else {
                options.games = static_cast<int>(*value);
            }
        } else if (flag == "--player" && hasValue) {
            std::optional<MovePlanner::Strategy> strategy = MovePlanner::strategyNamed(argv[++i]);
            if (strategy) {
                options.player = *strategy;
            } else {
                options.error = "--player is random or greedy";
            }
        } else if (flag == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
        } else {
            options.error = "unknown or incomplete option: " + flag;
        }
    }
    return options;
}

// Writes the size and then one character per block, with a dot for colour code 0: two rows of two
// columns with the codes 1, 0, 3, 3 give "2x2 1.33".
std::string describe(const ShapeModel& shape) {
    std::string colours;
    for (const BlockModel& block : shape.blocks) {
        colours += block.colorCode == 0 ? '.' : static_cast<char>('0' + block.colorCode);
    }
    return std::to_string(shape.rows) + "x" + std::to_string(shape.columns) + " " + colours;
}

// Called after the move has been played, so the day, score and torch blocks printed are those the
// move led to, while the cell, slot and shapes come from the outcome.
void printMove(const GamePlayController& controller, const MoveOutcome& outcome) {
    const int day = controller.getStepCounter();
    const Point cell = outcome.move.cell;
    switch (outcome.move.kind) {
        case GameMove::Kind::Drop:
            std::printf("day %4d  drop   slot %d %-9s at (%g, %g)   score %d\n", day,
                        outcome.move.slot, describe(outcome.dropped).c_str(), cell.x, cell.y,
                        controller.getScore());
            break;
        case GameMove::Kind::Tap:
            std::printf("day %4d  merge  %d blocks at (%g, %g)%s   torch blocks %d\n", day,
                        outcome.chainSize(), cell.x, cell.y,
                        outcome.longChainBonus ? " (+1 torch block)" : "",
                        controller.getTouchBlockCounter());
            break;
        case GameMove::Kind::AcceptRobot:
            std::printf("day %4d  robot  %d_%d %s from %d super blocks   score %d\n", day,
                        outcome.robotType, outcome.robotVariant,
                        AppController::getInstance()
                            ->robotName(outcome.robotType, outcome.robotVariant)
                            .c_str(),
                        outcome.chainSize(), controller.getScore());
            break;
        case GameMove::Kind::Rotate:
            std::printf("day %4d  cycle  slot %d to %s\n", day, outcome.move.slot,
                        describe(outcome.shape).c_str());
            break;
        // These kinds get no line of their own, but the hundredth-day line below can still follow.
        case GameMove::Kind::DenyRobot:
        case GameMove::Kind::None:
            break;
    }
    if (outcome.hundredthDay) {
        std::printf("        day %d: a torch block for the hundredth day\n", day);
    }
}

// Plays one game to its end: the planner picks a move from the controller's current state, the
// controller plays it, and the next turn starts from the state that left. The loop ends when the
// planner has no move, when an outcome says the game is over, or at kMoveLimit; the result is
// recorded in the same way after each of them.
GameResult playGame(MovePlanner::Strategy strategy, bool verbose) {
    GamePlayController::swipeGameProgress();
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    // The planner's stream starts from a number drawn through Utils, which main() seeds before
    // each game when --seed is given.
    MovePlanner planner(strategy, RandomStream(Utils::drawSeed()));
    for (int count = 0; count < kMoveLimit; ++count) {
        const GameMove move = planner.nextMove(controller->state());
        if (move.kind == GameMove::Kind::None) {
            break;
        }
        const MoveOutcome outcome = controller->playMove(move);
        if (verbose) {
            printMove(*controller, outcome);
        }
        if (outcome.gameOver) {
            break;
        }
    }
    AppController::getInstance()->finishGame(controller->getScore(), controller->getStepCounter());
    GameResult result{controller->getScore(), controller->getStepCounter(),
                      controller->getReleasedRobots()};
    // Drained once per game, so that autoreleased objects do not pile up over a long series. The
    // result already holds its own numbers and strings.
    engine::AutoreleasePool::shared().drain();
    return result;
}

// Takes the value at the nearest rank instead of interpolating. With ten values, q = 0.25 gives
// 2.25 and so index 2, and q = 0.5 gives 4.5, which lround() takes up to index 5. The list is a
// copy, so sorting leaves the caller's order alone. It must not be empty, which holds because
// --games is at least 1.
template <typename T>
T quantile(std::vector<T> values, double q) {
    std::sort(values.begin(), values.end());
    const auto index =
        static_cast<std::size_t>(std::lround(q * static_cast<double>(values.size() - 1)));
    return values[index];
}

template <typename T>
void printSpread(const char* name, const std::vector<T>& values) {
    std::printf("%-7s min %d  q1 %d  median %d  q3 %d  max %d\n", name,
                static_cast<int>(quantile(values, 0.0)), static_cast<int>(quantile(values, 0.25)),
                static_cast<int>(quantile(values, 0.5)), static_cast<int>(quantile(values, 0.75)),
                static_cast<int>(quantile(values, 1.0)));
}

void printOneGame(const GameResult& result) {
    AppController* record = AppController::getInstance();
    std::printf("\ngame over: score %d, %d days, rank %s, %zu robots\n", result.score, result.days,
                AppController::rankForScore(result.score).c_str(), result.robots.size());
    for (const std::string& key : result.robots) {
        // For the key "3_2", atoi() stops at the underscore and gives type 3; the variant, 2, is
        // read from one character past it.
        int type = std::atoi(key.c_str());
        int variant = std::atoi(key.c_str() + key.find('_') + 1);
        std::printf("  %s %s%s\n", key.c_str(), AppController::robotTypeStr(type).c_str(),
                    record->robotName(type, variant).c_str());
    }
}

void printManyGames(const std::vector<GameResult>& results) {
    std::vector<int> scores;
    std::vector<int> days;
    std::map<int, int> robotsByType;
    std::map<std::string, int> ranks;
    for (const GameResult& result : results) {
        scores.push_back(result.score);
        days.push_back(result.days);
        ++ranks[AppController::rankForScore(result.score)];
        for (const std::string& key : result.robots) {
            // Just the part before the underscore is read, so "3_1" and "3_2" both count for type
            // 3.
            ++robotsByType[std::atoi(key.c_str())];
        }
    }
    std::printf("%zu games\n", results.size());
    printSpread("score", scores);
    printSpread("days", days);
    std::printf("robots ");
    // Looking up a type or rank that never occurred adds it with a count of 0, so the output has
    // the same columns for each series of games.
    for (int type = 1; type <= 4; ++type) {
        std::printf(" type %d: %d", type, robotsByType[type]);
    }
    std::printf("\nranks  ");
    for (const char* rank : {"S", "A", "B", "C", "D"}) {
        std::printf(" %s: %d", rank, ranks[rank]);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) {
            std::fprintf(stderr, "%s\n", options.error.c_str());
        }
        printUsage();
        // Help wins over a bad option given with it: the message is still printed, but the exit
        // status is 0.
        return options.help ? 0 : 2;
    }

    std::string dataDir = options.dataDir;
    bool temporary = dataDir.empty();
    if (temporary) {
        // mkdtemp() writes the real name over the six X characters, so it needs a writable string,
        // which afterwards holds the path of the new folder.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-rules-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dataDir = pattern;
    }
    // The directories are set before the rule tables are asked for problems, and that question
    // comes before the store is opened, so a refusal here leaves no settings store open.
    engine::Files& files = engine::Files::shared();
    files.setWritableDirectory(dataDir);
    files.setSearchPaths({"data", "res", "fonts", "sounds"});
    if (const std::string problem = RuleTables::problem(); !problem.empty()) {
        std::fprintf(stderr, "quorvel-rules-demo: %s; the rules cannot play without it\n",
                     problem.c_str());
        return 6;
    }
    engine::SettingsStore::openSharedAt(dataDir);
    AppController::getInstance()->init();

    std::vector<GameResult> results;
    for (int game = 0; game < options.games; ++game) {
        // Both random sources are seeded afresh for each game: with --seed 10 the third game has
        // index 2 and uses 12. The sum is unsigned, so it wraps to 0 after 4294967295.
        if (options.seed) {
            Utils::seedRandom(*options.seed + static_cast<std::uint32_t>(game));
            RandomStream::seedNewGames(*options.seed + static_cast<std::uint32_t>(game));
        }
        // Moves are printed for a single game; a series shows just its summary.
        results.push_back(playGame(options.player, options.games == 1));
    }
    if (options.games == 1) {
        printOneGame(results.front());
    } else {
        printManyGames(results);
    }

    // The shared store is let go before its folder is removed. A folder named with --data-dir
    // stays, and a failed removal does not change the exit status.
    engine::SettingsStore::resetShared();
    if (temporary) {
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }
    return 0;
}
