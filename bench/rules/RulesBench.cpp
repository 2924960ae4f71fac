// The cost of the rules: one whole drop move through the move function, the game-over test on a
// board where nothing fits, and saving and restoring the game on the real SQLite store.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameMove.h"
#include "game/GamePlayController.h"
#include "game/RandomStream.h"

namespace {

// A settings store of its own in a fresh folder under the system temp directory (or under
// QUORVEL_BENCH_DIR, to measure another disk), removed afterwards.
class BenchStore {
  public:
    BenchStore() {
        const char* base = std::getenv("QUORVEL_BENCH_DIR");
        std::string pattern =
            (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
             "quorvel-bench-XXXXXX")
                .string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        engine::SettingsStore::openSharedAt(path_);
    }
    ~BenchStore() {
        engine::AutoreleasePool::shared().drain();
        engine::SettingsStore::resetShared();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

  private:
    std::string path_;
};

// About half the board taken, a few chains waiting, super blocks and a robot history: a board
// of the middle of a game.
void setMidGame(GameState& controller) {
    const char* rows[] = {"12.3A.", "1.23B.", "..41..", "3.4.2C", "..1.2.", "4....."};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            char cell = rows[r][c];
            int index = r * 6 + c;
            controller.boardColors[index] = cell >= 'A'   ? cell - 'A' + 1
                                            : cell == '.' ? 0
                                                          : cell - '0';
            controller.superFlags[index] = cell >= 'A';
        }
    }
    controller.score = 4321;
    controller.stepCounter = 150;
    controller.releasedRobots = {"1_3", "2_5", "1_1"};
    controller.releasedShapes = {ShapeModel{1, 2, {{2, false, false, 0}, {1, false, false, 0}}},
                                 ShapeModel{2,
                                            2,
                                            {{0, false, false, 0},
                                             {3, false, false, 0},
                                             {3, false, false, 0},
                                             {4, false, false, 0}}},
                                 ShapeModel{1, 1, {{4, false, false, 0}}}};
    controller.getColorChains();
}

// One drop through the move function: placing, scoring, both chain searches, the hundredth-day
// test, the refill from the rules' own stream and the game-over test. Saving is measured on its
// own below.
void BM_DropMove(benchmark::State& state) {
    BenchStore store;
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    GameState game = controller->state();
    setMidGame(game);
    game.random = RandomStream(7);
    const GameState start = game;
    for (auto _ : state) {
        // Putting the board back costs a copy of 36 ints and 36 bits, well below the move.
        game.boardColors = start.boardColors;
        game.superFlags = start.superFlags;
        game.releasedShapes = start.releasedShapes;
        benchmark::DoNotOptimize(game.playMove(GameMove::drop(0, Point(2, 4))));
    }
}
BENCHMARK(BM_DropMove)->Unit(benchmark::kMicrosecond);

// The worst game-over test: a full board, so every shape is tried on every cell.
void BM_GameOverOnAFullBoard(benchmark::State& state) {
    BenchStore store;
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    for (int index = 0; index < 36; ++index) {
        controller->boardColors[index] = 1 + (index / 6 + index % 6) % 2;
    }
    controller->getColorChains();
    std::vector<ShapeModel> shapes = controller->getReleasedShapes();
    shapes.push_back(ShapeModel::torchBlock());
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller->doesGameOver(shapes));
    }
}
BENCHMARK(BM_GameOverOnAFullBoard)->Unit(benchmark::kMicrosecond);

// Four keys in one transaction on the real store: WAL journal, synchronous=FULL, so every save
// waits for the disk to confirm the write.
void BM_StoreGameProgress(benchmark::State& state) {
    BenchStore store;
    engine::RefPtr<GamePlayController> controller(GamePlayController::create());
    setMidGame(*controller);
    for (auto _ : state) {
        controller->storeGameProgress();
        controller->setStepCounter(controller->getStepCounter() + 1);
    }
}
BENCHMARK(BM_StoreGameProgress)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A new controller rebuilding the saved game: reading four keys, checking and parsing them,
// the score table and the first chain search.
void BM_RestoreGameProgress(benchmark::State& state) {
    BenchStore store;
    {
        engine::RefPtr<GamePlayController> controller(GamePlayController::create());
        setMidGame(*controller);
        controller->storeGameProgress();
    }
    for (auto _ : state) {
        engine::RefPtr<GamePlayController> controller(GamePlayController::create());
        benchmark::DoNotOptimize(controller->getScore());
        engine::AutoreleasePool::shared().drain();
    }
}
BENCHMARK(BM_RestoreGameProgress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
