// Whole games played by the autoplay bot in this process, on the virtual clock: the cost of
// every frame drawn offscreen through SDL (p50, p99, max), the engine's own cost per frame with
// the null renderer, and the busiest game screen drawn by the batched path against the same
// scene drawn one call per quad. The bot's own thinking is not timed, only the frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "InProcessAutoplay.h"
#include "PerQuadRenderer.h"
#include "app/PersistentStoreHelper.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "game/ShapeModel.h"
#include "scenes/GamePlayLayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

engine::SdlWindow* window() {
    // Opened at the first call and never destroyed, since release() gives up ownership. A failed
    // open stays null for the whole process, so each benchmark that draws checks for it first.
    static engine::SdlWindow* opened =
        engine::SdlWindow::open("autoplay bench", 750, 1334, engine::SdlWindow::Mode::Offscreen)
            .release();
    return opened;
}

// Waits for the frame to be drawn, not only queued.
void finishDrawing(engine::SdlRenderer& renderer) {
    // The read of one pixel can't return before SDL has carried out the drawing queued so far. The
    // pixel's value isn't used.
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(static_cast<SDL_Renderer*>(renderer.sdlRenderer()), &one,
                         SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Takes a copy, so sorting leaves the caller's frames in the order they were played. The index is
// rounded down and no values are blended: with 10 values a share of 0.99 gives 8.91, so index 8,
// the second largest. An empty list gives 0.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

void reportFrames(benchmark::State& state, const std::vector<double>& frameMs, int days) {
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["days"] = days;
    state.counters["p50 ms"] = percentile(frameMs, 0.50);
    state.counters["p99 ms"] = percentile(frameMs, 0.99);
    // max_element returns the end for an empty list, which must not be read, and the mean would
    // divide by zero, so both give 0 when no frame was played.
    state.counters["max ms"] =
        frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["mean ms"] = frameMs.empty()
                                    ? 0.0
                                    : std::accumulate(frameMs.begin(), frameMs.end(), 0.0) /
                                          static_cast<double>(frameMs.size());
}

// One whole game; `drawn` waits for each frame's pixels when the frames go to SDL.
std::vector<double> timeOneGame(InProcessAutoplay& autoplay, engine::SdlRenderer* drawn) {
    std::vector<double> frameMs;
    AutoPlayer& bot = autoplay.bot();
    // Ends after one finished game, or when the bot is stalled; without the second test a bot that
    // can't go on would keep the loop running for ever.
    while (!bot.hasPlayed(1) && !bot.isStalled()) {
        bot.step();
        // The clock starts after the bot has made its move, so only the harness step and the wait
        // for the pixels are timed.
        const auto begin = Clock::now();
        autoplay.harness().step();
        if (drawn) {
            finishDrawing(*drawn);
        }
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    return frameMs;
}

void BM_AutoplayedGameFramesOffscreen(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::vector<double> frameMs;
    int days = 0;
    for (auto _ : state) {
        // Made anew for each iteration. The null renderer benchmark passes the same folder and the
        // same number, so the two differ in the renderer and in decoding ahead.
        InProcessAutoplay autoplay(fs::temp_directory_path() / "quorvel-autoplay-bench", 12,
                                   &window()->renderer());
        autoplay.harness().decodeAhead(true);
        frameMs = timeOneGame(autoplay, &window()->renderer());
        // A bot that stalled may have no finished game in its list, so front() is only read when
        // there is one.
        days = autoplay.bot().games().empty() ? 0 : autoplay.bot().games().front().days;
    }
    reportFrames(state, frameMs, days);
    state.SetLabel(window()->rendererName());
}
// One iteration is a whole game. The fixed count keeps the library from repeating it to reach its
// minimum time; the useful figures are the counters and not the iteration time.
BENCHMARK(BM_AutoplayedGameFramesOffscreen)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AutoplayedGameEngineCostNullRenderer(benchmark::State& state) {
    std::vector<double> frameMs;
    int days = 0;
    for (auto _ : state) {
        InProcessAutoplay autoplay(fs::temp_directory_path() / "quorvel-autoplay-bench", 12);
        // Null means no wait for pixels, so the frame times hold only what the engine does on the
        // CPU.
        frameMs = timeOneGame(autoplay, nullptr);
        days = autoplay.bot().games().empty() ? 0 : autoplay.bot().games().front().days;
    }
    reportFrames(state, frameMs, days);
}
BENCHMARK(BM_AutoplayedGameEngineCostNullRenderer)->Unit(benchmark::kSecond)->Iterations(1);

// The busiest screen the game draws: a full board of three twelve-block chains (every gear
// turning) and a row of dancing robots, the tray in place.
void seedBusiestGame(const fs::path& data) {
    // The folder is emptied before the settings are opened there, so nothing from an earlier run
    // is loaded. The values below are stored after that, and all of it has to happen before the
    // game screen is created.
    fs::remove_all(data);
    engine::SettingsStore::openSharedAt(data.string());
    engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
    PersistentStoreHelper::storeBool("key_first_launch", false);
    PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
    // One character for each row, repeated over its six cells: the first row becomes
    // "1_0,1_0,1_0,1_0,1_0,1_0". Two rows share each digit, which makes the twelve blocks of a
    // chain.
    const std::string rows = "112233";
    std::string board = "900,450,3\n";
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            board += std::string(1, rows[static_cast<std::size_t>(row)]) + "_0" +
                     (column == 5 ? "\n" : ",");
        }
    }
    board += "1_1,1_2,2_3,3_4,1_5,2_6,4_1,1_7\n";
    PersistentStoreHelper::storeString("key_saved_board_data", board);
    for (int slot = 0; slot < 3; ++slot) {
        // Three shapes of a single block, whose first value runs from 1 to 3 with the slot.
        const ShapeModel single{1, 1, {BlockModel{slot + 1, false, false, 0}}};
        PersistentStoreHelper::storeString(("key_placing_shape_at_" + std::to_string(slot)).c_str(),
                                           single.csvString());
    }
}

void busiestScreen(benchmark::State& state, bool perQuad) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    seedBusiestGame(fs::temp_directory_path() / "quorvel-busiest-bench");
    engine::SdlRenderer& sdl = window()->renderer();
    // Passes its calls on to the same SDL renderer, so both variants draw to one window and differ
    // only in how triangles are handed over.
    PerQuadRenderer split(sdl);
    engine::Renderer::setCurrent(&sdl);
    {
        // The inner block ends the harness and the screen before the current renderer is cleared
        // and the shared settings are reset below, as they may still need both while they are torn
        // down.
        engine::Harness harness;
        // The two pointers have different types, so one is cast to the base class to give the
        // conditional a common type.
        harness.useRenderer(perQuad ? static_cast<engine::Renderer*>(&split) : &sdl);
        engine::RefPtr<GamePlayLayer> screen(GamePlayLayer::create());
        harness.scene()->addChild(screen.get());
        // Two seconds of game time pass before the loop, so the start of the screen isn't
        // measured. The wait after it keeps that drawing out of the first iteration.
        harness.advance(2.0);
        finishDrawing(sdl);
        int frame = 0;
        for (auto _ : state) {
            // Starts the dance at frames 0, 30, 60 and so on, to keep the robots moving however
            // many iterations run.
            if (frame++ % 30 == 0) {
                screen->performRobotDancing(0);
            }
            harness.step();
            finishDrawing(sdl);
        }
        // Asked of the SDL renderer in both variants, so the calls made by the splitting renderer
        // are counted one by one.
        state.counters["draw calls/frame"] = sdl.drawCallsLastFrame();
        // Taken out of the scene, then released, then the pool is drained, so that the last
        // references go while the harness and renderer still exist.
        screen->removeFromParent();
        screen.reset();
        engine::AutoreleasePool::shared().drain();
    }
    engine::Renderer::setCurrent(nullptr);
    engine::SettingsStore::resetShared();
    state.SetLabel(window()->rendererName());
}

void BM_BusiestScreenBatched(benchmark::State& state) {
    busiestScreen(state, false);
}
BENCHMARK(BM_BusiestScreenBatched)->Unit(benchmark::kMillisecond);

void BM_BusiestScreenOneCallPerQuad(benchmark::State& state) {
    busiestScreen(state, true);
}
BENCHMARK(BM_BusiestScreenOneCallPerQuad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
