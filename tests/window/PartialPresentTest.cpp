#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DifferingPixels.h"
#include "engine/render/Image.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "window/ShownPixels.h"

extern char** environ;

namespace {

// The window and SDL's video stay until the process ends, as in the program: the GL driver keeps
// allocations that unloading it would only show as lost (volatile, so the store is kept).
engine::SdlWindow* volatile keptUntilExit = nullptr;

engine::Rect covering(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::min(a.minX(), b.minX());
    const float y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// A real window on a virtual X server of its own, drawn whole and then again only where it
// changed, presented by copying the changed rectangle: what the X server shows must be what a
// whole redraw and a whole present of the changed picture show, pixel for pixel.
class PartialPresentTest : public ::testing::Test {
  protected:
    struct Square {
        engine::Rect area;
        engine::Color color;
    };

    // One server and window for all the tests: SDL's video stays on the display it first
    // opened.
    static void SetUpTestSuite() {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || !startServer()) {
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        keptUntilExit = engine::SdlWindow::open("partial present", kSize, kSize,
                                                engine::SdlWindow::Mode::Window)
                            .release();
    }

    static void TearDownTestSuite() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            GTEST_SKIP() << "Xvfb is needed";
        }
        ASSERT_FALSE(display.empty()) << "no Xvfb started";
        window = keptUntilExit;
        ASSERT_TRUE(window) << SDL_GetError();
        if (!window->renderer().presentsPartially()) {
            GTEST_SKIP() << "the GL driver (" << window->rendererName()
                         << ") cannot present part of a frame";
        }
    }

    // Xvfb picks a free display itself and says which on a pipe.
    static bool startServer() {
        int answer[2];
        if (pipe(answer) != 0) {
            return false;
        }
        const std::string fd = std::to_string(answer[1]);
        const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                              "640x480x24",    "-nolisten",  "tcp",      nullptr};
        const bool started =
            posix_spawn(&server, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
        close(answer[1]);
        char number[16] = {};
        const ssize_t got = started ? read(answer[0], number, sizeof number - 1) : -1;
        close(answer[0]);
        if (got <= 0) {
            return false;
        }
        display = ":" + std::to_string(std::atoi(number));
        return true;
    }

    void draw(const Square& square) {
        const engine::Rect& r = square.area;
        engine::Vertex v[4] = {{{r.minX(), r.minY()}, square.color, {}},
                               {{r.maxX(), r.minY()}, square.color, {}},
                               {{r.minX(), r.maxY()}, square.color, {}},
                               {{r.maxX(), r.maxY()}, square.color, {}}};
        const int indices[] = {0, 1, 2, 2, 1, 3};
        window->renderer().drawTriangles(nullptr, v, 4, indices, 6);
    }

    void drawScene(const std::vector<Square>& moving) {
        draw({engine::Rect(0, 0, kSize, 40), engine::Color(40, 180, 190)});
        draw({engine::Rect(60, 60, 90, 90), engine::Color(200, 30, 30, 160)});
        for (const Square& square : moving) {
            draw(square);
        }
    }

    engine::Image wholeFrame(const std::vector<Square>& moving) {
        window->renderer().beginFrame(kClear);
        drawScene(moving);
        window->renderer().endFrame();
        return shownPixels(window->sdlWindow());
    }

    // Like the runtime: each damaged area cleared and drawn again in turn, one present for all.
    engine::Image partialFrame(const std::vector<Square>& moving,
                               const std::vector<engine::Rect>& damage) {
        for (const engine::Rect& area : damage) {
            EXPECT_TRUE(window->renderer().beginPartialFrame(kClear, area));
            drawScene(moving);
        }
        window->renderer().endFrame();
        return shownPixels(window->sdlWindow());
    }

    // Like the runtime: shown from a kept picture where the renderer has it, drawn again in
    // `area` otherwise. True when it was shown from a kept picture.
    bool frameOf(const std::vector<Square>& moving, const engine::Rect& area,
                 const std::vector<std::uint8_t>& picture) {
        engine::SdlRenderer& renderer = window->renderer();
        if (renderer.keepsPicturesOf(area) && renderer.presentKept(kClear, area, picture)) {
            return true;
        }
        partialFrame(moving, {area});
        return false;
    }

    static constexpr int kSize = 200;
    static constexpr engine::Color kClear{10, 20, 30, 255};
    static inline pid_t server = -1;
    static inline std::string display;
    engine::SdlWindow* window = nullptr;
};

TEST_F(PartialPresentTest, TheWindowShowsWhatAWholeRedrawShows) {
    struct Move {
        const char* what;
        std::vector<Square> from;
        std::vector<Square> to;
    };
    const engine::Color spark(250, 220, 90);
    // Places near every edge: a rectangle copied upside down or off by a row shows at once.
    const Move moves[] = {
        {"near the top left",
         {{engine::Rect(4, 6, 14, 19), spark}},
         {{engine::Rect(9, 8, 14, 19), spark}}},
        {"near the bottom",
         {{engine::Rect(120, 170, 14, 19), spark}},
         {{engine::Rect(121.5f, 176.25f, 14, 19), spark}}},
        {"at the right edge, faded",
         {{engine::Rect(186, 90, 14, 19), spark}},
         {{engine::Rect(186, 90, 14, 19), engine::Color(250, 220, 90, 100)}}},
        {"over the translucent square",
         {{engine::Rect(70, 70, 20, 20), spark}},
         {{engine::Rect(100, 120, 20, 20), spark}}},
        {"two places far apart, one frame",
         {{engine::Rect(4, 150, 14, 19), spark}, {engine::Rect(180, 10, 14, 19), spark}},
         {{engine::Rect(6, 160, 14, 19), spark}, {engine::Rect(178, 4, 14, 19), spark}}},
    };
    for (const Move& move : moves) {
        wholeFrame(move.from);
        std::vector<engine::Rect> damage;
        for (std::size_t i = 0; i < move.to.size(); ++i) {
            damage.push_back(covering(move.from[i].area, move.to[i].area));
        }
        const engine::Image partial = partialFrame(move.to, damage);
        const engine::Image whole = wholeFrame(move.to);
        EXPECT_EQ(differingPixels(partial, whole), 0) << move.what;
        // The shown frame changed at all, so the comparison saw the copy, not an old frame.
        EXPECT_GT(differingPixels(partial, wholeFrame(move.from)), 0) << move.what;
    }
}

}  // namespace

namespace {

// A spark flickering between two states: once each has been drawn, the window shows it from
// the kept pixels, and shows exactly what drawing it shows. The buffer drawn next catches up
// with the window, so a later frame drawn elsewhere, and a capture of it, show no old spark.
TEST_F(PartialPresentTest, APictureShownAgainFromKeepingIsWhatDrawingItShows) {
    const engine::Rect area(60, 70, 20, 24);
    const engine::Color spark(250, 220, 90);
    const std::vector<Square> lit{{engine::Rect(62, 72, 14, 19), spark}};
    const std::vector<Square> dim{{engine::Rect(62, 72, 14, 19), engine::Color(120, 90, 40, 180)}};
    const std::vector<std::uint8_t> litPicture{'l'};
    const std::vector<std::uint8_t> dimPicture{'d'};
    ASSERT_TRUE(window->renderer().keepsPicturesOf(area));
    EXPECT_FALSE(window->renderer().keepsPicturesOf(engine::Rect(0, 0, kSize, kSize)))
        << "a large area is drawn every time";
    const engine::Image litShown = wholeFrame(lit);
    const engine::Image dimShown = wholeFrame(dim);
    ASSERT_GT(differingPixels(litShown, dimShown), 0);

    struct Flicker {
        bool lit;
        bool fromKept;
    };
    const Flicker flickers[] = {{true, false}, {false, false}, {true, true},
                                {false, true}, {true, true},   {false, true}};
    for (const Flicker& flicker : flickers) {
        const bool fromKept =
            frameOf(flicker.lit ? lit : dim, area, flicker.lit ? litPicture : dimPicture);
        EXPECT_EQ(fromKept, flicker.fromKept) << (flicker.lit ? "lit" : "dim");
        EXPECT_EQ(
            differingPixels(shownPixels(window->sdlWindow()), flicker.lit ? litShown : dimShown), 0)
            << (flicker.lit ? "lit" : "dim");
    }
    EXPECT_FALSE(frameOf(dim, area, {'x'})) << "a picture not kept is drawn";

    // Last drawn: dim, then shown from kept pictures: lit, dim, lit.
    EXPECT_TRUE(frameOf(lit, area, litPicture));
    std::vector<Square> later = lit;
    later.push_back({engine::Rect(150, 20, 30, 30), engine::Color(30, 200, 60)});
    ASSERT_TRUE(window->renderer().beginPartialFrame(kClear, engine::Rect(150, 20, 30, 30)));
    drawScene(later);
    const engine::Image captured = window->renderer().readPixels();
    window->renderer().endFrame();
    const engine::Image shown = shownPixels(window->sdlWindow());
    window->renderer().beginFrame(kClear);
    drawScene(later);
    EXPECT_EQ(differingPixels(captured, window->renderer().readPixels()), 0);
    window->renderer().endFrame();
    EXPECT_EQ(differingPixels(shown, shownPixels(window->sdlWindow())), 0);
}

}  // namespace
