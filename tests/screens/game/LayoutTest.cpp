#include "app/GameApp.h"
#include "app/VisibleRect.h"
#include "screens/game/GameScreenFixture.h"

// The whole game on every frame the resolution policies accept: the design screen, the four
// phones of the start-up rules, a square window, a landscape window and a very large phone.
class LayoutTest : public GameScreenTest {
  protected:
    struct Frame {
        const char* name;
        engine::Size pixels;
        float density;
    };

    void useFrame(const Frame& frame) {
        engine::View& view = engine::Runtime::shared().view();
        view.setFrameSize(frame.pixels);
        view.setDesignResolution(GameApp::kDesignSize,
                                 GameApp::designPolicyFor(frame.pixels, frame.density));
    }

    void stop() {
        screen->removeFromParent();
        screen.reset();
        harness.step();
    }

    static bool inside(const engine::Rect& outer, const engine::Rect& inner) {
        constexpr float kRounding = 0.5f;
        return inner.minX() >= outer.minX() - kRounding &&
               inner.maxX() <= outer.maxX() + kRounding &&
               inner.minY() >= outer.minY() - kRounding && inner.maxY() <= outer.maxY() + kRounding;
    }

    static std::string text(const engine::Rect& r) {
        return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ") - (" +
               std::to_string(r.maxX()) + ", " + std::to_string(r.maxY()) + ")";
    }

    static constexpr Frame kFrames[] = {
        {"design 750 x 1334", {750, 1334}, 1.0f},
        {"phone 1080 x 1920 at 3", {1080, 1920}, 3.0f},
        {"tall phone 1080 x 2340 at 3", {1080, 2340}, 3.0f},
        {"tablet 1536 x 2048 at 2", {1536, 2048}, 2.0f},
        {"small 480 x 800 at 1.5", {480, 800}, 1.5f},
        {"square 2000 x 2000", {2000, 2000}, 1.0f},
        {"landscape 1334 x 750", {1334, 750}, 1.0f},
        {"large 3000 x 5336", {3000, 5336}, 1.0f},
    };
};

// Every button, the counters, the whole board and the whole tray lie inside the visible
// rectangle, the tray below the board and the board below the banners.
TEST_F(LayoutTest, EveryFrameShowsTheWholeGame) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(frame.name);
        useFrame(frame);
        seedBoard(0, 0, 2, {});
        start();
        const engine::Rect visible = VisibleRect::getVisibleRect();
        const engine::Rect board = screen->boardRect();
        const engine::Rect banner = screen->scoreBanner()->boundingBox();
        std::vector<std::pair<const char*, engine::Rect>> parts = {
            {"menu button", screen->menuButton()->boundingBox()},
            {"share button", screen->shareButton()->boundingBox()},
            {"torch-block icon", screen->torchBlockIcon()->boundingBox()},
            {"torch-block count", screen->torchBlockCountLabel()->boundingBox()},
            {"banners", banner},
            {"board", board},
        };
        for (int slot = 0; slot < 3; ++slot) {
            const engine::Rect shape = screen->trayShape(slot)->boundingBox();
            parts.emplace_back("tray shape", shape);
            EXPECT_LE(shape.maxY(), board.minY()) << "slot " << slot << " " << text(shape);
        }
        for (const auto& [name, rect] : parts) {
            EXPECT_TRUE(inside(visible, rect))
                << name << " " << text(rect) << " in " << text(visible);
        }
        EXPECT_LE(board.maxY(), banner.minY()) << text(board);
        // The plant on the banners stays clear of the buttons at the top right.
        for (engine::Node* button : {screen->menuButton(), screen->shareButton()}) {
            EXPECT_FALSE(screen->plant()->boundingBox().intersects(button->boundingBox()))
                << text(screen->plant()->boundingBox()) << " " << text(button->boundingBox());
        }
        stop();
    }
}
// The colour-chain hint stands between the board and the banners inside the screen, and the
// torch hint beside the torch-block icon inside the screen too.
TEST_F(LayoutTest, HintsFitBetweenTheBannersAndTheBoard) {
    for (const Frame& frame : kFrames) {
        SCOPED_TRACE(frame.name);
        useFrame(frame);
        seedBoard(3, 1, 0, {"3....."});
        seedTray(shape(1, 3, "121"), shape(2, 2, "0123"), shape(1, 1, "3"));
        start();
        tapCell(Point(0, 0));
        harness.advance(0.3);
        const engine::Rect visible = VisibleRect::getVisibleRect();
        engine::Label* chainHint = screen->colorChainHintLabel();
        ASSERT_NE(chainHint, nullptr);
        ASSERT_TRUE(chainHint->isVisible());
        const engine::Rect hint = chainHint->boundingBox();
        EXPECT_TRUE(inside(visible, hint)) << text(hint);
        EXPECT_LE(hint.maxY(), screen->scoreBanner()->boundingBox().minY()) << text(hint);
        EXPECT_GE(hint.minY(), screen->boardRect().maxY()) << text(hint);

        engine::Label* torchHint = screen->torchHintLabel();
        ASSERT_NE(torchHint, nullptr);
        EXPECT_TRUE(torchHint->isVisible());
        EXPECT_TRUE(inside(visible, torchHint->boundingBox())) << text(torchHint->boundingBox());
        stop();
    }
}
