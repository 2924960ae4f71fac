// reliability_soak: whole games autoplayed in this process through the real screens, on the
// virtual clock, with the null renderer. Built with the sanitizers it finds what a long run
// does wrong; it also follows the allocator's live bytes after every game, so memory that grows
// from game to game shows. They are read once the next game's screen has replaced the finished
// one (the result and ranking screens have come and gone), so every reading is taken at the
// same point of the cycle.
//
// Usage: reliability_soak [--games N] [--seed S] [--data-dir DIR] [--max-growth FRACTION]
//                         [--autoplay play|tour]
// With tour the bot also visits every screen around the game between its moves; the visits are
// printed at the end.
// Exit status 0 when every game ended and (from 20 games on) the live bytes after the last game
// are within FRACTION (default 0.10) of those after the warm-up, the first tenth of the games;
// 1 otherwise. The warm-up is left out: in it the live bytes rise to the level they then keep
// (with the tour, its screens and what they keep cached are met for the first time); the bytes
// after the first game are printed as well.

#include <malloc.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "InProcessAutoplay.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "scenes/GamePlayLayer.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_SOAK_ASAN 1
#endif
#ifdef QUORVEL_SOAK_ASAN
// The address sanitizer's own count of live heap bytes (its allocator replaces malloc's).
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime defines it by this name.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes handed out by the allocator and not yet freed.
double liveBytes() {
#ifdef QUORVEL_SOAK_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#endif
}

double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// The game screen on the stage (the newest one while a finished game's screen is leaving).
GamePlayLayer* shownScreen(InProcessAutoplay& autoplay) {
    GamePlayLayer* found = nullptr;
    for (engine::Node* child : autoplay.harness().scene()->children()) {
        if (auto* layer = dynamic_cast<GamePlayLayer*>(child)) {
            found = layer;
        }
    }
    return found;
}

struct SoakOptions {
    int games = 200;
    unsigned seed = 1;
    std::string dataDirectory = (std::filesystem::temp_directory_path() / "quorvel-soak").string();
    double maxGrowth = 0.10;
    bool tour = false;
};

bool readOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        const char* end = value.data() + value.size();
        bool read = true;
        if (flag == "--games") {
            read =
                std::from_chars(value.data(), end, options.games).ptr == end && options.games > 0;
        } else if (flag == "--seed") {
            read = std::from_chars(value.data(), end, options.seed).ptr == end;
        } else if (flag == "--data-dir") {
            options.dataDirectory = value;
        } else if (flag == "--autoplay") {
            options.tour = value == "tour";
            read = options.tour || value == "play";
        } else if (flag == "--max-growth") {
            read = std::from_chars(value.data(), end, options.maxGrowth).ptr == end;
        } else {
            read = false;
        }
        if (!read) {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "Usage: %s [--games N] [--seed S] [--data-dir DIR] [--max-growth F] "
                     "[--autoplay play|tour]\n",
                     argv[0]);
        return 2;
    }
    std::filesystem::remove_all(options.dataDirectory);
    const int warmUpGames = std::max(1, options.games / 10);
    double afterFirst = 0;
    double afterWarmUp = 0;
    double afterLast = 0;
    bool stalled = false;
    {
        InProcessAutoplay autoplay(options.dataDirectory, options.seed, nullptr, options.tour);
        engine::RefPtr<GamePlayLayer> shown(shownScreen(autoplay));
        int measured = 0;
        while (measured < options.games && !stalled) {
            autoplay.frame();
            stalled = autoplay.bot().isStalled();
            GamePlayLayer* now = shownScreen(autoplay);
            if (now == shown.get() || autoplay.bot().gamesPlayed() <= measured) {
                continue;
            }
            // The finished game's screen is held until here, so a new one cannot take its
            // address unnoticed; let it go before reading.
            shown = now;
            engine::AutoreleasePool::shared().drain();
            ++measured;
            afterLast = liveBytes();
            afterFirst = measured == 1 ? afterLast : afterFirst;
            afterWarmUp = measured == warmUpGames ? afterLast : afterWarmUp;
            if (measured == 1 || measured == warmUpGames || measured % 10 == 0 ||
                measured == options.games) {
                const auto& game = autoplay.bot().games()[static_cast<std::size_t>(measured - 1)];
                std::printf("game %d: score %d, %d days; live %.2f MB, resident %.1f MB\n",
                            measured, game.score, game.days, afterLast / 1e6,
                            residentBytes() / 1e6);
                std::fflush(stdout);
            }
        }
        shown.reset();
        std::printf("%s", autoplay.bot().summary().c_str());
    }
    const double growth = afterWarmUp > 0 ? afterLast / afterWarmUp - 1.0 : 0.0;
    std::printf(
        "soak: %d games, live bytes after the first %.2f MB, after game %d (the warm-up) %.2f MB, "
        "after the last %.2f MB (%+.1f %% since the warm-up)%s\n",
        options.games, afterFirst / 1e6, warmUpGames, afterWarmUp / 1e6, afterLast / 1e6,
        growth * 100.0, stalled ? "; the bot STALLED" : "");
    const bool grew = options.games >= 20 && growth > options.maxGrowth;
    return stalled || grew ? 1 : 0;
}
