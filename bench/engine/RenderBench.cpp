/*
 * Times whole frames of several scenes, through SDL offscreen and through a renderer that draws
 * nothing. The SDL benchmarks share one window and skip with an error when it can't be opened.
 * Each benchmark that makes textures first sets the current renderer, then builds its scene, and
 * clears the current renderer at the end. A batched frame goes through the queue and must be
 * flushed before the wait for the pixels and the renderer's endFrame(). Where allocations are
 * counted, at least one frame runs before the count starts, so the cost of first use stays out of
 * it.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "AllocationCounter.h"
#include "BusyNodeScene.h"
#include "BusyScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/View.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

namespace {

using namespace engine;

const Size kFrame(750, 1334);

// Opened once and kept: the GL driver loads once per process.
SdlWindow* window() {
    // release() gives up ownership, so the window is never destroyed and stays valid for all the
    // benchmarks. A failed open leaves null here, and it isn't tried again, so callers check for
    // null before they use it.
    static SdlWindow* opened =
        SdlWindow::open("bench", 750, 1334, SdlWindow::Mode::Offscreen).release();
    return opened;
}

// Waits until the GPU (or the software rasteriser) has finished the frame, so the time
// measured is the drawing and not only the queuing of commands.
void finishDrawing(SdlRenderer& renderer) {
    // Reading back even one pixel makes SDL run the queued commands and wait for the result. One
    // RGBA32 pixel is 4 bytes, which is the row pitch passed below and the size of this variable.
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(static_cast<SDL_Renderer*>(renderer.sdlRenderer()), &one,
                         SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Call it after the timed loop, with a count taken just before that loop: 600 new allocations over
// 200 iterations are reported as 3 per frame. Anything allocated between the loop and this call
// would be counted as well.
void reportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocations/frame"] = static_cast<double>(bench::allocationCount() - before) /
                                          static_cast<double>(state.iterations());
}

void BM_BusyFrameBatched(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SdlRenderer& renderer = window()->renderer();
    Renderer::setCurrent(&renderer);
    View view(kFrame, kFrame, ResolutionPolicy::KeepWidth);
    RenderQueue queue(renderer, view);
    bench::BusyScene scene;
    int drawCalls = 0;
    std::size_t before = 0;
    // These frames let buffers grow and caches fill before allocations are counted. They don't
    // step the scene or wait for the pixels.
    for (int warm = 0; warm < 3; ++warm) {
        renderer.beginFrame(Color(0, 0, 0));
        queue.beginFrame();
        scene.draw(queue);
        queue.flush();
        renderer.endFrame();
    }
    // Taken after the warm-up and right before the loop, so building the scene isn't counted.
    before = bench::allocationCount();
    for (auto _ : state) {
        renderer.beginFrame(Color(0, 0, 0));
        queue.beginFrame();
        scene.step();
        scene.draw(queue);
        queue.flush();
        // Has to follow the flush, since quads still in the queue haven't reached the renderer and
        // wouldn't be waited for.
        finishDrawing(renderer);
        renderer.endFrame();
        // Overwritten in each iteration, so the counter shows the last frame and not a sum.
        drawCalls = queue.drawCalls();
    }
    reportAllocations(state, before);
    state.counters["draw calls/frame"] = drawCalls;
    state.counters["pictures/frame"] = scene.pictures();
    state.SetLabel(window()->rendererName());
    // The current renderer is shared state; it is cleared so that nothing after this benchmark
    // goes on using it unnoticed.
    Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_BusyFrameBatched)->Unit(benchmark::kMillisecond);

void BM_BusyFrameCopyEachBaseline(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SdlRenderer& renderer = window()->renderer();
    Renderer::setCurrent(&renderer);
    bench::BusyScene scene;
    // The same scene and steps as the batched benchmark, but without a queue: each picture goes
    // straight to the renderer.
    for (auto _ : state) {
        renderer.beginFrame(Color(0, 0, 0));
        scene.step();
        scene.copyEach(renderer);
        finishDrawing(renderer);
        renderer.endFrame();
    }
    // The count comes from the renderer, because there is no queue here to ask.
    state.counters["draw calls/frame"] = renderer.drawCallsLastFrame();
    state.SetLabel(window()->rendererName());
    Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_BusyFrameCopyEachBaseline)->Unit(benchmark::kMillisecond);

// Where the cost per call shows: 3000 small (8 x 8) turned sprites of one texture, which cover
// little, so filling pixels no longer hides what each call costs.
void smallSprites(benchmark::State& state, bool batched) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SdlRenderer& renderer = window()->renderer();
    Renderer::setCurrent(&renderer);
    // The frame covers the whole 8 x 8 texture. Both are made once, before the loop, so the upload
    // isn't part of the time.
    RefPtr<Texture> texture = renderer.createTexture(Image(8, 8, Color(255, 255, 255, 200)));
    RefPtr<SpriteFrame> frame = SpriteFrame::create(texture);
    View view(kFrame, kFrame, ResolutionPolicy::KeepWidth);
    RenderQueue queue(renderer, view);
    for (auto _ : state) {
        renderer.beginFrame(Color(0, 0, 0));
        queue.beginFrame();
        for (int i = 0; i < 3000; ++i) {
            // Spreads the sprites without a random generator, so both variants get the same
            // positions: x stays in 20 to 719 and y in 20 to 1319. Sprite 20 gets x = 740 % 700 +
            // 20 = 60.
            float x = static_cast<float>(i * 37 % 700 + 20);
            float y = static_cast<float>(i * 53 % 1300 + 20);
            float radians = static_cast<float>(i) * 0.1f;
            if (batched) {
                // The columns are the turned x and y axes, and the last two values place the
                // picture's origin at (x, y).
                Transform t{std::cos(radians),
                            std::sin(radians),
                            -std::sin(radians),
                            std::cos(radians),
                            x,
                            y};
                Vertex v[4];
                frame->corners(t, Color(), v);
                queue.addQuad(texture.get(), v);
            } else {
                // Takes the angle in degrees, hence the factor 180 / pi: sprite 10 has 1 radian,
                // about 57.3 degrees. The y position is counted from the other edge of the frame.
                renderer.copyTexture(texture.get(), Rect(0, 0, 8, 8),
                                     Rect(x, kFrame.height - y, 8, 8), radians * 57.29578f,
                                     Color());
            }
        }
        // With single copies nothing was queued, but both variants run the same steps around the
        // sprite loop.
        queue.flush();
        finishDrawing(renderer);
        renderer.endFrame();
    }
    state.counters["draw calls/frame"] = renderer.drawCallsLastFrame();
    state.SetLabel(window()->rendererName());
    Renderer::setCurrent(nullptr);
}

void BM_SmallSpritesBatched(benchmark::State& state) {
    smallSprites(state, true);
}
BENCHMARK(BM_SmallSpritesBatched)->Unit(benchmark::kMillisecond);

void BM_SmallSpritesCopyEachBaseline(benchmark::State& state) {
    smallSprites(state, false);
}
BENCHMARK(BM_SmallSpritesCopyEachBaseline)->Unit(benchmark::kMillisecond);

// The floor under both: clearing the frame and waiting for it, nothing drawn.
void BM_EmptyFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // No current renderer is set, since this benchmark makes no textures or scene. Its time can be
    // held against the other SDL benchmarks to see how much of theirs is drawing.
    SdlRenderer& renderer = window()->renderer();
    for (auto _ : state) {
        renderer.beginFrame(Color(0, 0, 0));
        finishDrawing(renderer);
        renderer.endFrame();
    }
    state.SetLabel(window()->rendererName());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// The CPU side alone: transforms, vertices and batching, with a renderer that draws nothing.
void BM_BusyFrameNullRenderer(benchmark::State& state) {
    // Declared before the queue and the scene so that it is destroyed after them; both are made
    // with it.
    NullRenderer renderer(kFrame);
    Renderer::setCurrent(&renderer);
    View view(kFrame, kFrame, ResolutionPolicy::KeepWidth);
    RenderQueue queue(renderer, view);
    bench::BusyScene scene;
    // One frame outside the loop takes the allocations of first use, so the counter shows what a
    // repeated frame costs.
    renderer.beginFrame(Color());
    queue.beginFrame();
    scene.draw(queue);
    queue.flush();
    renderer.endFrame();
    std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        renderer.beginFrame(Color());
        queue.beginFrame();
        scene.step();
        scene.draw(queue);
        queue.flush();
        renderer.endFrame();
    }
    reportAllocations(state, before);
    state.counters["draw calls/frame"] = queue.drawCalls();
    Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_BusyFrameNullRenderer)->Unit(benchmark::kMicrosecond);

// The same frame from real nodes: what the game's frame loop pays to draw it.
template <typename MakeRenderer>
void nodeFrames(benchmark::State& state, Renderer& renderer, MakeRenderer finish) {
    // Must come before the nodes are built, because they make their pictures with the current
    // renderer. `finish` is a callable without arguments that runs after the flush and before
    // endFrame(): the SDL benchmark waits for the pixels there, the null one does nothing.
    Renderer::setCurrent(&renderer);
    View view(kFrame, kFrame, ResolutionPolicy::KeepWidth);
    RenderQueue queue(renderer, view);
    bench::BusyNodeScene nodes;
    auto frame = [&] {
        renderer.beginFrame(Color(0, 0, 0));
        queue.beginFrame();
        // The walk starts with no transform and full opacity, and the nodes queue their quads as
        // it passes them.
        nodes.scene().visit(queue, Transform::identity(), Color(255, 255, 255, 255));
        queue.flush();
        finish();
        renderer.endFrame();
        // Objects put in the autorelease pool during a frame are let go at its end. Without this
        // they would pile up over thousands of iterations, and memory would grow with the length
        // of the run.
        AutoreleasePool::shared().drain();
    };
    // The first frame draws the scene before any step and isn't timed or counted.
    frame();
    std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        nodes.step();
        frame();
    }
    reportAllocations(state, before);
    state.counters["draw calls/frame"] = queue.drawCalls();
    Renderer::setCurrent(nullptr);
}

void BM_BusyNodeFrame(benchmark::State& state) {
    if (!window()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    SdlRenderer& renderer = window()->renderer();
    nodeFrames(state, renderer, [&] { finishDrawing(renderer); });
    state.SetLabel(window()->rendererName());
}
BENCHMARK(BM_BusyNodeFrame)->Unit(benchmark::kMillisecond);

// The node traversal alone (transforms, opacity, vertices, batching), nothing drawn.
void BM_BusyNodeFrameNullRenderer(benchmark::State& state) {
    NullRenderer renderer(kFrame);
    // There are no pixels to wait for, so the finishing step is empty.
    nodeFrames(state, renderer, [] {});
}
BENCHMARK(BM_BusyNodeFrameNullRenderer)->Unit(benchmark::kMicrosecond);

// A board of 36 clipped cells as the game draws it: per cell a solid background, a turning
// picture, four turning corner pictures cut to the cell, and a label on a text page, with a
// renderer that draws nothing. What clipping on the CPU and joining earlier batches cost.
void BM_ClippedCellsNullRenderer(benchmark::State& state) {
    NullRenderer renderer(kFrame);
    Renderer::setCurrent(&renderer);
    View view(kFrame, kFrame, ResolutionPolicy::KeepWidth);
    RenderQueue queue(renderer, view);
    // The textures are made by size alone and no image is uploaded, because with this renderer
    // only their sizes and identities matter.
    RefPtr<Texture> pictures = renderer.createSizedTexture(512, 256);
    RefPtr<Texture> texts = renderer.createSizedTexture(1024, 1024);
    pictures->setSolidTexel(Point(0.5f, 0.5f));
    texts->setSolidTexel(Point(0.5f, 0.5f));
    RefPtr<SpriteFrame> picture =
        SpriteFrame::create(pictures, Rect(0, 0, 68, 68), false, Point(), Size(68, 68));
    RefPtr<SpriteFrame> text =
        SpriteFrame::create(texts, Rect(0, 0, 18, 24), false, Point(), Size(18, 24));
    constexpr float kCell = 79;
    float degrees = 0;
    // Gives the transform that turns a picture of this size about its middle and puts that middle
    // on `centre`: half the turned size is taken off the centre. For the first cell, with centre
    // (177.5, 497.5), size 68 x 68 and no turn, the offset is (143.5, 463.5).
    auto turned = [](float radians, Point centre, Size size) {
        float c = std::cos(radians), s = std::sin(radians);
        return Transform{c,
                         s,
                         -s,
                         c,
                         centre.x - (c * size.width - s * size.height) / 2,
                         centre.y - (s * size.width + c * size.height) / 2};
    };
    auto frame = [&] {
        queue.beginFrame();
        // The angle is kept outside the lambda, so the turn carries on from one frame to the next
        // and the vertices differ each time.
        degrees += 3;
        float radians = degrees * 3.14159265f / 180;
        for (int cell = 0; cell < 36; ++cell) {
            const int row = cell / 6;
            // Cells are 75 wide and 79 apart, which leaves a gap of 4. Cell 7 is column 1, row 1,
            // so its origin is (219, 539).
            Point origin(140 + (cell % 6) * kCell, 460 + row * kCell);
            Point centre(origin.x + 37.5f, origin.y + 37.5f);
            Vertex v[4];
            solidCorners(Size(75, 75), Transform{1, 0, 0, 1, origin.x, origin.y},
                         Color(255, 255, 255), v);
            // A solid quad has no texture of its own, so null is passed. It comes first in the
            // cell because later quads are drawn over it.
            queue.addQuad(nullptr, v);
            picture->corners(turned(radians, centre, Size(68, 68)), Color(), v);
            queue.addQuad(pictures.get(), v);
            // The clip holds for the corner pictures alone. It must be popped before the label is
            // queued and before the next cell starts, or it would cut those too.
            queue.pushClip(Rect(origin.x, origin.y, 75, 75));
            for (int corner = 0; corner < 4; ++corner) {
                const int lower = corner / 2;
                // Corners 0 to 3 are (0, 0), (75, 0), (0, 75) and (75, 75) from the cell's origin,
                // so each picture reaches over an edge and has to be cut.
                Point at(origin.x + (corner % 2) * 75, origin.y + lower * 75);
                picture->corners(turned(-radians, at, Size(40, 40)), Color(), v);
                queue.addQuad(pictures.get(), v);
            }
            queue.popClip();
            // Half of 18 x 24 is taken off the centre, which puts the label in the middle of the
            // cell.
            text->corners(Transform{1, 0, 0, 1, centre.x - 9, centre.y - 12}, Color(), v);
            queue.addQuad(texts.get(), v);
        }
        queue.flush();
    };
    // Run once before the count, so that the queue's buffers have grown to the size of this board.
    frame();
    std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["draw calls/frame"] = queue.drawCalls();
    reportAllocations(state, before);
    Renderer::setCurrent(nullptr);
}
BENCHMARK(BM_ClippedCellsNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // SDL reads the hint when it starts video, so it has to be set before the first call of
    // window(). This is why the program has its own main and not BENCHMARK_MAIN.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
