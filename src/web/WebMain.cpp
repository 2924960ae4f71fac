#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "app/GameApp.h"
#include "engine/platform/Files.h"
#include "game/RuleTables.h"
#include "scenes/SplashHandOver.h"
#include "web/WebGame.h"
#include "web/WebOptions.h"
#include "web/WebStorage.h"

// The browser's entry: the page's address gives the options, the packaged asset root is read
// where the data package put it, and the game starts once the stored data is loaded from
// IndexedDB. main returns at once; the page's frames run the game from then on.
namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDirectory = "/quorvel";

std::unique_ptr<WebGame> game;

std::string pageQuery() {
    const char* query = emscripten_run_script_string("location.search");
    return query ? query : "";
}

void startGame(const WebOptions& options, bool loaded) {
    if (!loaded) {
        std::fprintf(stderr, "quorvel: playing with what is stored in this visit only\n");
    }
    game = std::make_unique<WebGame>(options);
    if (!game->start()) {
        std::fprintf(stderr, "quorvel: the game could not start\n");
        game.reset();
    }
}

// Said in the console and on the page's error display; the page then stays as it is.
void refuseToStart(const std::string& problem) {
    const std::string message = problem + "; the game cannot start without it";
    std::fprintf(stderr, "quorvel: %s\n", message.c_str());
    // clang-format off
    EM_ASM({ if (typeof Module['onStartFailure'] === 'function') Module['onStartFailure'](UTF8ToString($0)); },
           message.c_str());
    // clang-format on
}

}  // namespace

int main() {
    std::string error;
    WebOptions options = WebOptions::fromQuery(pageQuery(), error);
    if (!error.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    }
    // A recording needs a seed its replay can take over.
    if (options.record && !options.program.seed) {
        options.program.seed = std::random_device()();
    }
    options.program.applySeed();
    auto& files = engine::Files::shared();
    files.setAssetRoot(kAssetRoot);
    files.setWritableDirectory(kDataDirectory);
    GameApp::setSearchPaths();
    GameApp::prepareAhead();
    if (const std::string problem = RuleTables::problem(); !problem.empty()) {
        refuseToStart(problem);
        return 0;
    }
    SplashHandOver::toGameScreen();
    WebStorage::shared().mount(kDataDirectory,
                               [options](bool loaded) { startGame(options, loaded); });
    return 0;
}
