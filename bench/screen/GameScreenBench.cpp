// The game screen at its busiest, drawn offscreen at 750 x 1334 through the SDL renderer: a full
// board of colour chains (36 blocks, every gear turning), a row of robots dancing, the tray in
// place. Also the frame that answers a finger lifted from a drop, and the frames of a drag.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/PersistentStoreHelper.h"
#include "app/Utils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/testing/Harness.h"
#include "engine/text/TextRenderer.h"
#include "game/ShapeModel.h"
#include "scenes/Block.h"
#include "scenes/GamePlayLayer.h"
#include "scenes/Shape.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::SdlWindow* window() {
    static engine::SdlWindow* opened =
        engine::SdlWindow::open("screen bench", 750, 1334, engine::SdlWindow::Mode::Offscreen)
            .release();
    return opened;
}

// Waits for the frame to be drawn, not only queued.
void finishDrawing(engine::SdlRenderer& renderer) {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(static_cast<SDL_Renderer*>(renderer.sdlRenderer()), &one,
                         SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// A settings store of its own, texts packed as the program packs them, the player past the first
// launch and the tutorial, and a saved game for the screen to restore.
class BenchStore {
  public:
    BenchStore() {
        directory_ = std::filesystem::temp_directory_path() / "quorvel-screen-bench";
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::SettingsStore::openSharedAt(directory_.string());
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        PersistentStoreHelper::storeBool("key_first_launch", false);
        PersistentStoreHelper::storeBool("user_did_finish_tutorial", true);
        Utils::seedRandom(1334);
        // As the program does at launch: texts share pages.
        engine::TextRenderer::shared().setPacking(true);
    }
    ~BenchStore() {
        engine::SettingsStore::resetShared();
        std::filesystem::remove_all(directory_);
    }

    // `rows`: six rows of colour digits ('0' empty); the robot keys; three single tray shapes.
    static void seedGame(const std::vector<std::string>& rows, const std::string& robots) {
        std::string text = "900,450,3\n";
        for (const std::string& row : rows) {
            for (int column = 0; column < 6; ++column) {
                text += std::string(1, row[column]) + "_0" + (column == 5 ? "\n" : ",");
            }
        }
        text += robots + "\n";
        PersistentStoreHelper::storeString("key_saved_board_data", text);
        for (int slot = 0; slot < 3; ++slot) {
            const ShapeModel single{1, 1, {BlockModel{slot + 1, false, false, 0}}};
            PersistentStoreHelper::storeString(
                ("key_placing_shape_at_" + std::to_string(slot)).c_str(), single.csvString());
        }
    }

  private:
    std::filesystem::path directory_;
};

// Horizontal bands of two rows per colour: three chains of 12, all 36 blocks turning.
const std::vector<std::string> kBusyBoard = {"111111", "111111", "222222",
                                             "222222", "333333", "333333"};
const char* kRobots = "1_1,1_2,2_3,3_4,1_5,2_6,4_1,1_7";

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_BusiestBoardFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    BenchStore store;
    BenchStore::seedGame(kBusyBoard, kRobots);
    engine::Harness harness;
    engine::SdlRenderer& renderer = window()->renderer();
    engine::Renderer::setCurrent(&renderer);
    harness.useRenderer(&renderer);
    engine::RefPtr<GamePlayLayer> screen(GamePlayLayer::create());
    harness.scene()->addChild(screen.get());
    harness.advance(2.0);
    finishDrawing(renderer);

    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            screen->performRobotDancing(0);
        }
        const auto begin = Clock::now();
        harness.step();
        finishDrawing(renderer);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    int turning = 0;
    for (Block* block : harness.findAll<Block>()) {
        turning += block->runningActionCountByTag(Block::kGearRotateActionTag);
    }
    state.counters["median frame ms"] = median(frameMs);
    state.counters["turning gears"] = turning;
    state.counters["robots"] = static_cast<double>(screen->robotRow().size());
    state.counters["draw calls/frame"] = engine::Runtime::shared().lastDrawCalls();
    state.SetLabel(window()->rendererName());
    screen->removeFromParent();
    screen.reset();
    engine::AutoreleasePool::shared().drain();
    engine::Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_BusiestBoardFrame)->Unit(benchmark::kMillisecond);

// From the finger lifted over a fitting place to the frame that shows the dropped block: the
// release frame itself must show it. Each round builds a fresh screen (not timed), drags a
// single over an empty cell and times the release frame.
void BM_ReleaseToChangedFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    BenchStore store;
    engine::Harness harness;
    engine::SdlRenderer& renderer = window()->renderer();
    engine::Renderer::setCurrent(&renderer);
    harness.useRenderer(&renderer);
    std::vector<double> releaseMs;
    int framesToChange = 1;
    for (auto _ : state) {
        state.PauseTiming();
        BenchStore::seedGame({"111110", "111111", "222222", "222222", "333333", "333333"}, kRobots);
        engine::RefPtr<GamePlayLayer> screen(GamePlayLayer::create());
        harness.scene()->addChild(screen.get());
        harness.advance(2.0);
        Shape* single = screen->trayShape(0);
        const Point target =
            screen->cellCentre(Point(0, 5)) - Point(0, single->contentSize().height);
        harness.touchDown(single->position());
        harness.touchMove(target);
        // The frames drawn while the screen was set up must not be waited for in the timed part.
        finishDrawing(renderer);
        state.ResumeTiming();

        const auto begin = Clock::now();
        harness.touchUp(target);
        finishDrawing(renderer);
        releaseMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());

        state.PauseTiming();
        if (screen->blockAt(Point(0, 5)) == nullptr) {
            framesToChange = 0;
        }
        screen->removeFromParent();
        screen.reset();
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    if (framesToChange == 0) {
        state.SkipWithError("the release frame did not show the dropped block");
    }
    state.counters["median release frame ms"] = median(releaseMs);
    state.counters["frames to first change"] = framesToChange;
    state.SetLabel(window()->rendererName());
    engine::Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_ReleaseToChangedFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// The frames while a finger drags a shape to and fro over a half-full board, drawn as the window
// draws them: only what changed since the frame on screen (the shape's old and new place, its
// ghost on the board, the torch's spark when it flickers), or, with argument 0, every frame
// whole. Each frame moves the finger 9 pixels; the median and the 90th percentile of a frame,
// its present waited for.
void BM_DragFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const bool onlyChanges = state.range(0) != 0;
    BenchStore store;
    BenchStore::seedGame({"000000", "000000", "000000", "120340", "341201", "213412"}, kRobots);
    engine::Harness harness;
    engine::SdlRenderer& renderer = window()->renderer();
    engine::Renderer::setCurrent(&renderer);
    harness.useRenderer(&renderer);
    engine::Runtime::shared().setDrawOnlyChanges(onlyChanges);
    engine::RefPtr<GamePlayLayer> screen(GamePlayLayer::create());
    harness.scene()->addChild(screen.get());
    harness.advance(2.0);
    const Point from = screen->trayShape(1)->position();
    const Point left = screen->cellCentre(Point(0, 0));
    const Point right = screen->cellCentre(Point(5, 2));
    harness.touchDown(from);
    finishDrawing(renderer);

    std::vector<double> frameMs;
    const int steps = static_cast<int>((right.x - left.x) / 9);
    int frame = 0;
    for (auto _ : state) {
        const int along = frame % (2 * steps);
        const float share = static_cast<float>(along < steps ? along : 2 * steps - along) / steps;
        const Point finger(left.x + (right.x - left.x) * share,
                           left.y + (right.y - left.y) * share);
        ++frame;
        const auto begin = Clock::now();
        harness.touchMove(finger);
        finishDrawing(renderer);
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    harness.touchCancel(right);
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median frame ms"] = median(frameMs);
    state.counters["p90 frame ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() * 9 / 10];
    state.SetLabel(window()->rendererName());
    screen->removeFromParent();
    screen.reset();
    engine::AutoreleasePool::shared().drain();
    engine::Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
