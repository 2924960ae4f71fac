// Plays whole games headless with the rules alone, the way the game screen drives them: drops
// on random fitting cells, merges of colour chains, robots built from super chains, each move
// in the screen's order of calls, saved after every move. Prints one game move by move, or the
// spread of scores, days and robots over many games.

#include <unistd.h>

#include <algorithm>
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
#include "game/GamePlayController.h"

namespace {

enum class Player { Random, Greedy };

struct Options {
    Player player = Player::Random;
    std::optional<std::uint32_t> seed;
    int games = 1;
    std::string dataDir;
    bool help = false;
    std::string error;
};

struct GameResult {
    int score = 0;
    int days = 0;
    std::vector<std::string> robots;
};

constexpr int kMoveLimit = 1000000;
constexpr int kWorthyRobotChain = 10;

void printUsage() {
    std::puts(
        "usage: quorvel-rules-demo [--seed N] [--games N] [--data-dir DIR] [--player P]\n"
        "  --seed N      repeatable games (game k uses seed N + k)\n"
        "  --games N     play N games and print the spread of the results\n"
        "  --data-dir D  keep the settings store in D (default: a temporary folder)\n"
        "  --player P    random (default): random fitting drops, any waiting merge;\n"
        "                greedy: the drop that leaves the most chains and room, merges that\n"
        "                grow super chains, robots from long super chains");
}

std::optional<long long> parseNumber(const char* text) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        bool hasValue = i + 1 < argc;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--seed" && hasValue) {
            std::optional<long long> value = parseNumber(argv[++i]);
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
            std::string name = argv[++i];
            if (name == "random" || name == "greedy") {
                options.player = name == "random" ? Player::Random : Player::Greedy;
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

Point cellOf(int row, int column) {
    return Point(static_cast<float>(row), static_cast<float>(column));
}

std::string describe(const ShapeModel& shape) {
    std::string colours;
    for (const BlockModel& block : shape.blocks) {
        colours += block.colorCode == 0 ? '.' : static_cast<char>('0' + block.colorCode);
    }
    return std::to_string(shape.rows) + "x" + std::to_string(shape.columns) + " " + colours;
}

// Everything the screen asks after a move's animations: the tray, and the torch block when the
// player holds one.
bool gameOver(const GamePlayController& controller) {
    std::vector<ShapeModel> shapes = controller.getReleasedShapes();
    if (controller.getTouchBlockCounter() > 0) {
        shapes.push_back(ShapeModel::torchBlock());
    }
    return controller.doesGameOver(shapes);
}

void payHundredthDay(GamePlayController& controller, bool verbose) {
    if (controller.increaseStepCounter()) {
        controller.torchBlocksCounterChange(1);
        if (verbose) {
            std::printf("        day %d: a torch block for the hundredth day\n",
                        controller.getStepCounter());
        }
    }
}

struct Drop {
    int slot = 0;
    Point cell;
};

std::vector<Drop> fittingDrops(const GamePlayController& controller) {
    std::vector<Drop> drops;
    std::vector<ShapeModel> tray = controller.getReleasedShapes();
    for (int slot = 0; slot < static_cast<int>(tray.size()); ++slot) {
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                if (controller.checkIfShapeCanBePlaced(tray[slot], cellOf(row, column))) {
                    drops.push_back({slot, cellOf(row, column)});
                }
            }
        }
    }
    return drops;
}

void playDrop(GamePlayController& controller, const Drop& drop, bool verbose) {
    ShapeModel shape = controller.getReleasedShapes()[drop.slot];
    controller.updateBoardDataAfterShapePlaced(shape, drop.cell);
    controller.getCoordinateOnBoard(shape, drop.cell);
    controller.increaseScoreByValue(GamePlayController::kPointsPerDrop);
    ChainSet joined = controller.getColorChains(shape, drop.cell);
    controller.hasColorChainGreaterThanLimit(joined, GamePlayController::kLongChain);
    payHundredthDay(controller, verbose);
    controller.getColorChains();
    controller.replaceReleasedShape(controller.spawnRandomShapes(1).front(), drop.slot);
    if (verbose) {
        std::printf("day %4d  drop   slot %d %-9s at (%g, %g)   score %d\n",
                    controller.getStepCounter(), drop.slot, describe(shape).c_str(), drop.cell.x,
                    drop.cell.y, controller.getScore());
    }
}

void playMerge(GamePlayController& controller, Point tap, bool verbose) {
    ChainSet colour = controller.getColorChains();
    ChainSet super = controller.getSuperChains();
    ChainSet removed = controller.updateBoardDataAfterTapOnBlockPos(tap, colour, super);
    std::size_t size = removed.empty() ? 0 : removed.begin()->size();
    if (controller.hasColorChainGreaterThanLimit(removed, GamePlayController::kLongChain)) {
        controller.torchBlocksCounterChange(1);
    }
    controller.getUnavailableChainsAfterChainsRemoved(removed, colour);
    controller.getUnavailableChainsAfterChainsRemoved(removed, super);
    controller.getSuperChains(ShapeModel{1, 1, {BlockModel{1, false, false, 0}}}, tap);
    payHundredthDay(controller, verbose);
    controller.torchBlocksCounterChange(0);
    controller.getColorChains();
    if (verbose) {
        std::printf("day %4d  merge  %zu blocks at (%g, %g)%s   torch blocks %d\n",
                    controller.getStepCounter(), size, tap.x, tap.y,
                    size >= static_cast<std::size_t>(GamePlayController::kLongChain)
                        ? " (+1 torch block)"
                        : "",
                    controller.getTouchBlockCounter());
    }
}

void playRobot(GamePlayController& controller, Point tap, bool verbose) {
    ChainSet colour = controller.getColorChains();
    ChainSet super = controller.getSuperChains();
    ChainSet removed = controller.updateBoardDataAfterTapOnBlockPos(tap, colour, super);
    int size = removed.empty() ? 0 : static_cast<int>(removed.begin()->size());
    controller.increaseScoreByChainCount(size);
    auto [type, variant] = controller.willSpawnRobotInfo(size);
    AppController* record = AppController::getInstance();
    record->unlockRobot(type, variant);
    controller.torchBlocksCounterChange(-1);
    payHundredthDay(controller, verbose);
    if (verbose) {
        std::printf("day %4d  robot  %d_%d %s from %d super blocks   score %d\n",
                    controller.getStepCounter(), type, variant,
                    record->robotName(type, variant).c_str(), size, controller.getScore());
    }
}

template <typename T>
const T& pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Utils::randInt(0, static_cast<int>(items.size()) - 1))];
}

// One move: a merge when a chain waits; a robot when the largest super chain is worth a torch
// block or nothing else can be done; otherwise a random drop. False when no move is left.
bool playMove(GamePlayController& controller, bool verbose) {
    std::vector<Chain> chains(controller.colorChains.begin(), controller.colorChains.end());
    if (!chains.empty()) {
        const Chain& chain = pick(chains);
        std::vector<Point> cells(chain.begin(), chain.end());
        playMerge(controller, pick(cells), verbose);
        return true;
    }
    std::vector<Drop> drops = fittingDrops(controller);
    ChainSet superChains = controller.getSuperChains();
    if (controller.getTouchBlockCounter() > 0 && !superChains.empty()) {
        auto largest =
            std::max_element(superChains.begin(), superChains.end(),
                             [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
        if (drops.empty() || largest->size() >= static_cast<std::size_t>(kWorthyRobotChain)) {
            playRobot(controller, *largest->begin(), verbose);
            return true;
        }
    }
    if (drops.empty()) {
        return false;
    }
    playDrop(controller, pick(drops), verbose);
    return true;
}

// How promising the board is after a drop: cells in colour chains count most, then the number
// of places where the tray's shapes still fit.
int dropValue(const GamePlayController& controller) {
    int value = 0;
    for (const Chain& chain : controller.getAllChainsByTypeOnBoard(false, 3)) {
        value += 10 * static_cast<int>(chain.size());
    }
    return value + static_cast<int>(fittingDrops(controller).size());
}

Drop bestDrop(GamePlayController& controller, const std::vector<Drop>& drops) {
    std::vector<int> colors = controller.boardColors;
    std::vector<bool> flags = controller.superFlags;
    std::vector<ShapeModel> tray = controller.getReleasedShapes();
    Drop best = drops.front();
    int bestValue = -1;
    for (const Drop& drop : drops) {
        controller.updateBoardDataAfterShapePlaced(tray[drop.slot], drop.cell);
        int value = dropValue(controller);
        controller.boardColors = colors;
        controller.superFlags = flags;
        if (value > bestValue) {
            best = drop;
            bestValue = value;
        }
    }
    return best;
}

// The cell of the chain where the new super block joins the longest super chain.
Point bestMergeCell(GamePlayController& controller, const Chain& chain) {
    std::vector<int> colors = controller.boardColors;
    std::vector<bool> flags = controller.superFlags;
    ShapeModel one{1, 1, {BlockModel{1, false, false, 0}}};
    Point best = *chain.begin();
    std::size_t bestSize = 0;
    for (Point cell : chain) {
        ChainSet copy{chain};
        ChainSet none;
        controller.updateBoardDataAfterTapOnBlockPos(cell, copy, none);
        ChainSet joined = controller.getSuperChains(one, cell);
        std::size_t size = joined.empty() ? 0 : joined.begin()->size();
        controller.boardColors = colors;
        controller.superFlags = flags;
        if (size > bestSize) {
            best = cell;
            bestSize = size;
        }
    }
    return best;
}

constexpr std::size_t kGreedyRobotChain = 25;

bool playGreedyMove(GamePlayController& controller, bool verbose) {
    if (!controller.colorChains.empty()) {
        auto longest =
            std::max_element(controller.colorChains.begin(), controller.colorChains.end(),
                             [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
        Chain chain = *longest;
        playMerge(controller, bestMergeCell(controller, chain), verbose);
        return true;
    }
    std::vector<Drop> drops = fittingDrops(controller);
    ChainSet superChains = controller.getSuperChains();
    if (controller.getTouchBlockCounter() > 0 && !superChains.empty()) {
        auto largest =
            std::max_element(superChains.begin(), superChains.end(),
                             [](const Chain& a, const Chain& b) { return a.size() < b.size(); });
        if (drops.empty() || largest->size() >= kGreedyRobotChain) {
            playRobot(controller, *largest->begin(), verbose);
            return true;
        }
    }
    if (drops.empty()) {
        return false;
    }
    playDrop(controller, bestDrop(controller, drops), verbose);
    return true;
}

GameResult playGame(Player player, bool verbose) {
    GamePlayController::swipeGameProgress();
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    auto move = player == Player::Random ? playMove : playGreedyMove;
    for (int count = 0; count < kMoveLimit && move(*controller, verbose); ++count) {
        controller->storeGameProgress();
        if (gameOver(*controller)) {
            break;
        }
    }
    AppController* record = AppController::getInstance();
    record->gameOvered();
    record->storeScore(controller->getScore(), controller->getStepCounter());
    GamePlayController::swipeGameProgress();
    GameResult result{controller->getScore(), controller->getStepCounter(),
                      controller->getReleasedRobots()};
    engine::AutoreleasePool::shared().drain();
    return result;
}

template <typename T>
T quantile(std::vector<T> values, double q) {
    std::sort(values.begin(), values.end());
    std::size_t index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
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
            ++robotsByType[std::atoi(key.c_str())];
        }
    }
    std::printf("%zu games\n", results.size());
    printSpread("score", scores);
    printSpread("days", days);
    std::printf("robots ");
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
        return options.help ? 0 : 2;
    }

    std::string dataDir = options.dataDir;
    bool temporary = dataDir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quorvel-rules-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        dataDir = pattern;
    }
    engine::Files& files = engine::Files::shared();
    files.setWritableDirectory(dataDir);
    files.setSearchPaths({"data", "res", "fonts", "sounds"});
    if (!files.exists("score.csv")) {
        std::fprintf(stderr, "note: score.csv not found under %s; robots pay no points\n",
                     files.assetRoot().c_str());
    }
    engine::SettingsStore::openSharedAt(dataDir);
    AppController::getInstance()->init();

    std::vector<GameResult> results;
    for (int game = 0; game < options.games; ++game) {
        if (options.seed) {
            Utils::seedRandom(*options.seed + static_cast<std::uint32_t>(game));
        }
        results.push_back(playGame(options.player, options.games == 1));
    }
    if (options.games == 1) {
        printOneGame(results.front());
    } else {
        printManyGames(results);
    }

    engine::SettingsStore::resetShared();
    if (temporary) {
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }
    return 0;
}
