#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Button.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "screens/game/GameScreenFixture.h"

// Plays a short game on a real offscreen renderer and captures the moments a player looks at:
// a fresh board, a drag over a blocked place and over a free one, a merge, the build-robot
// confirmation and the robot banner. Each picture must be written and differ from the one before
// (something visible changed).
class ScreenshotTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        window_ =
            engine::SdlWindow::open("screenshots", 750, 1334, engine::SdlWindow::Mode::Offscreen);
        if (!window_) {
            GTEST_SKIP() << "no offscreen renderer";
        }
        engine::Renderer::setCurrent(&window_->renderer());
        harness.useRenderer(&window_->renderer());
        const char* binary = std::getenv("QUORVEL_BINARY_DIR");
        folder_ = std::filesystem::path(binary ? binary : ".") / "screenshots";
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        GameScreenTest::TearDown();
        engine::Renderer::setCurrent(nullptr);
    }

    void shoot(const std::string& name) {
        const std::filesystem::path file = folder_ / (name + ".png");
        ASSERT_TRUE(harness.captureFrame(file.string())) << name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        const auto size = std::filesystem::file_size(file);
        EXPECT_GT(size, 10000u) << name;
        EXPECT_NE(size, lastSize_) << name;
        lastSize_ = size;
    }

    std::unique_ptr<engine::SdlWindow> window_;
    std::filesystem::path folder_;
    std::uintmax_t lastSize_ = 0;
};

TEST_F(ScreenshotTest, AShortGameAtTheMomentsAPlayerLooksAt) {
    seedBoard(42, 12, 1, {"......", ".22...", "..2.3.", "..13..", "AB..4.", ".C..44"},
              {"1_3", "2_2"});
    seedTray(shape(1, 2, "12"), shape(2, 2, "0314"), shape(1, 3, "343"));
    start(2.0);
    shoot("game-board");

    // The L shape held over the super blocks, where it cannot land; it flies back.
    Shape* corner = screen->trayShape(1);
    // Held a little inside the cell, as a finger does, so the marks under it show.
    const Point blocked = releasePointFor(corner, Point(4, 0)) + Point(25, -20);
    harness.touchDown(corner->position());
    harness.touchMove(corner->position() + Point(0, 120));
    harness.touchMove(blocked);
    harness.step();
    shoot("game-drag-blocked");
    harness.touchUp(blocked);
    harness.advance(0.5);

    Shape* bar = screen->trayShape(0);
    const Point from = bar->position();
    harness.touchDown(from);
    harness.touchMove(from + Point(60, 200));
    harness.touchMove(from + Point(120, 330));
    harness.step();
    shoot("game-drag");
    harness.touchUp(from + Point(120, 330));
    harness.advance(0.5);

    tapCell(Point(2, 2));
    harness.advance(0.45);
    shoot("game-merge");
    harness.advance(1.5);

    tapCell(Point(4, 1));
    harness.advance(0.3);
    shoot("game-confirmation");

    auto popups = onScreen<ConfirmBuildRobotPopup>();
    ASSERT_EQ(popups.size(), 1u);
    const engine::Rect yes = popups.front()->yesButton()->worldBoundingBox();
    harness.tap(Point(yes.midX(), yes.midY()));
    harness.advance(0.9);
    shoot("game-robot-banner");
    harness.advance(3.0);
    shoot("game-robot-row");
}
