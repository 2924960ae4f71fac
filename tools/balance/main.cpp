// Plays thousands of seeded games on the rules alone and writes the balance report: charts of
// the score, the game length, the robots built and the torch-block stock, and a Markdown
// summary. The games keep their saved progress and ranking in a temporary settings store of
// their own, so the player's store is never touched.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "BalanceReport.h"
#include "BalanceRun.h"
#include "BarChart.h"
#include "app/AppController.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/RuleTables.h"

namespace {

// Holds what the command line asks for, with the defaults the usage text names. A non-empty
// `error` makes `main` print it with the usage and stop before a game is played.
struct Options {
    int games = 2000;
    std::uint32_t seed = 1;
    MovePlanner::Strategy player = MovePlanner::Strategy::Greedy;
    std::string out = "balance-report";
    bool quiet = false;
    bool help = false;
    std::string error;
};

void printUsage() {
    std::puts(
        "usage: quorvel-balance [--games N] [--seed N] [--player P] [--out DIR] [--quiet]\n"
        "  --games N   games to play (default 2000)\n"
        "  --seed N    game k is seeded with N + k (default 1)\n"
        "  --player P  greedy (default) or random\n"
        "  --out DIR   where the charts and README.md go (default balance-report)\n"
        "  --quiet     no progress lines");
}

// Takes the whole text or nothing: "12" gives 12, while "", "abc" and "12x" give no value, because
// `end` must have moved and must stand on the terminator. A number too large for `long long` comes
// back clamped to its limit, which the callers' range checks then refuse.
std::optional<long long> parseNumber(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// Reads the flags from left to right, so a repeated flag keeps its last valid value. A bad value
// does not end the loop; a later error replaces the earlier one, and only the last is reported.
Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // A flag that needs a value but stands last matches none of the value branches and ends in
        // the final `else` as incomplete.
        const bool hasValue = i + 1 < argc;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
        } else if (flag == "--quiet") {
            options.quiet = true;
        } else if (flag == "--games" && hasValue) {
            // The increment steps over the value, so the loop does not read it again as a flag.
            const std::optional<long long> value = parseNumber(argv[++i]);
            if (!value || *value < 1 || *value > 1000000) {
                options.error = "--games needs a number from 1 to 1000000";
            } else {
                options.games = static_cast<int>(*value);
            }
        } else if (flag == "--seed" && hasValue) {
            const std::optional<long long> value = parseNumber(argv[++i]);
            if (!value || *value < 0 || *value > UINT32_MAX) {
                options.error = "--seed needs a number from 0 to 4294967295";
            } else {
                // The range check above makes this cast lossless.
                options.seed = static_cast<std::uint32_t>(*value);
            }
        } else if (flag == "--player" && hasValue) {
            const std::optional<MovePlanner::Strategy> strategy =
                MovePlanner::strategyNamed(argv[++i]);
            if (strategy) {
                options.player = *strategy;
            } else {
                options.error = "--player is greedy or random";
            }
        } else if (flag == "--out" && hasValue) {
            options.out = argv[++i];
        } else {
            options.error = "unknown or incomplete option: " + flag;
        }
    }
    return options;
}

// A fresh folder for the run's settings store: in memory (/dev/shm) when there is one, since
// the store makes every write durable and the games save after every move.
std::optional<std::filesystem::path> makeStoreFolder() {
    std::error_code code;
    std::filesystem::path base = "/dev/shm";
    // Being a directory does not mean this user may write there, hence the second test.
    if (!std::filesystem::is_directory(base, code) || access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path(code);
    }
    // `mkdtemp` replaces the six X's in place, so the pattern must be a writable string;
    // afterwards it holds the name of the folder created.
    std::string pattern = (base / "quorvel-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    if (options.help || !options.error.empty()) {
        if (!options.error.empty()) {
            std::fprintf(stderr, "%s\n", options.error.c_str());
        }
        printUsage();
        // Help wins over an error: with both, the message and usage are printed and the status is
        // 0.
        return options.help ? 0 : 2;
    }

    engine::Files& files = engine::Files::shared();
    files.setSearchPaths({"data", "res", "fonts", "sounds"});
    // Checked before the store folder is made, so this exit leaves no folder behind.
    if (const std::string problem = RuleTables::problem(); !problem.empty()) {
        std::fprintf(stderr, "quorvel-balance: %s; the rules cannot play without it\n",
                     problem.c_str());
        return 6;
    }
    const std::optional<std::filesystem::path> store = makeStoreFolder();
    if (!store) {
        std::perror("quorvel-balance: temporary folder");
        return 1;
    }
    files.setWritableDirectory(store->string());
    // The shared store is opened in the run's own folder before the controller is initialised, so
    // that settings used from `init` onwards belong to this run.
    engine::SettingsStore::openSharedAt(store->string());
    AppController::getInstance()->init();

    const BalanceRun run(options.player, options.seed);
    // `game` counts from 0, so the first progress line comes after game 99, as "100 of 2000
    // games". Progress goes to stderr and leaves stdout to the closing line.
    std::vector<GameRecord> records = run.play(options.games, [&](int game, const GameRecord&) {
        if (!options.quiet && (game + 1) % 100 == 0) {
            std::fprintf(stderr, "%d of %d games\n", game + 1, options.games);
        }
    });

    // The store is let go before its folder is deleted. A failed removal only sets `code`, and the
    // report is still written.
    engine::SettingsStore::resetShared();
    std::error_code code;
    std::filesystem::remove_all(*store, code);

    const BalanceReport report({options.games, MovePlanner::nameOf(options.player), options.seed},
                               std::move(records));
    std::string failed;
    const bool written = report.write(options.out, failed);
    // Runs after the last chart and before the result is looked at, so both exits below have
    // released the caches.
    BarChart::releaseFontCaches();
    if (!written) {
        std::fprintf(stderr, "quorvel-balance: could not write %s\n", failed.c_str());
        return 1;
    }
    std::printf("report written to %s\n", options.out.c_str());
    return 0;
}
