/*
 * Checks views as finished pictures: it puts blocks, a popup, banners and tutorial pages on a
 * scene, lets their animations run for a set time and reads single pixels from the saved frame.
 * SetUp makes the window's renderer current before it fills any cache, and TearDown empties the
 * scene before it lets that renderer go. Scene y grows upward while image rows count from the top,
 * so a point at height y is probed at row 1334 - y.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/actions/IntervalAction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/testing/Harness.h"
#include "scenes/Block.h"
#include "scenes/BoardCell.h"
#include "scenes/BonusTorchBlockLayer.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/RobotsReleaseLayer.h"
#include "scenes/Shape.h"
#include "scenes/TutorialLayer.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

// One 750 x 1334 offscreen window for every drawing test of this program, opened on first use.
engine::SdlWindow* designWindow() {
    // release() gives up ownership, so the window lives until the program ends. A failed open
    // leaves null in the static and is not tried again, and the tests here then skip.
    static engine::SdlWindow* window =
        engine::SdlWindow::open("views", 750, 1334, engine::SdlWindow::Mode::Offscreen).release();
    return window;
}

std::string captureDirectory() {
    const char* binary = std::getenv("QUORVEL_BINARY_DIR");
    std::filesystem::path folder =
        binary ? binary : std::filesystem::temp_directory_path().string();
    folder /= "view-captures";
    std::filesystem::create_directories(folder);
    return folder.string();
}

// Red must lead both other channels by more than 60: (200, 100, 100) passes, while (200, 150, 100)
// does not.
bool reddish(engine::Color c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
bool white(engine::Color c) {
    return c.r > 245 && c.g > 245 && c.b > 245;
}
// Matches the background layer from SetUp exactly, so a pixel that something else has visibly
// coloured does not pass.
bool backgroundGrey(engine::Color c) {
    return c.r == 239 && c.g == 239 && c.b == 239;
}

}  // namespace

// The views drawn for real, with the game's atlases and fonts, into an offscreen window. Each
// test saves its frame under view-captures/ in the build folder, for a person to look at, and
// checks the few pixels that tell a drawn screen from a broken one.
class RenderedViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = designWindow();
        if (!window) {
            GTEST_SKIP() << "no offscreen window";
        }
        // The caches fill with textures of the window's renderer, so it is made current first.
        engine::Renderer::setCurrent(&window->renderer());
        harness = std::make_unique<engine::Harness>();
        harness->useRenderer(&window->renderer());
        engine::SettingsStore::openSharedAt(dataDir.path());
        engine::Files::shared().setSearchPaths({"data", "res", "fonts", "sounds"});
        if (!std::filesystem::is_directory(engine::Files::shared().assetRoot() + "/res")) {
            GTEST_SKIP() << "the pictures have not been built (target quorvel_assets)";
        }
        for (const char* atlas : {"block-0001.plist", "game_play-0001.plist", "robots-0001.plist",
                                  "gear_extension-0001.plist"}) {
            ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesFromFile(atlas)) << atlas;
        }
        engine::ColorLayer* background = engine::ColorLayer::create(engine::Color(239, 239, 239));
        harness->scene()->addChild(background, -1);
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skips, and without a window the harness was
        // never made.
        if (!harness) {
            return;
        }
        harness->scene()->removeAllChildren();
        harness->step();
        harness.reset();
        // Draining destroys objects still waiting in the pool. It comes before setCurrent(nullptr)
        // so that they go while the renderer their textures belong to is still current.
        engine::AutoreleasePool::shared().drain();
        engine::Renderer::setCurrent(nullptr);
        engine::SettingsStore::resetShared();
    }

    // The board's first two rows as the game screen lays them out, with every kind of block.
    void addBoardSample() {
        const BlockModel models[] = {
            {1, false, false, 0}, {2, false, false, 1}, {3, false, false, 2},
            {4, false, false, 3}, {2, true, false, 0},  {1, true, true, 0},
        };
        for (int column = 0; column < 6; ++column) {
            for (int row = 0; row < 2; ++row) {
                const engine::Point centre(138 + 79.0f * column + 37.5f, 900 - 79.0f * row - 37.5f);
                BoardCell* cell = BoardCell::create(75);
                cell->setAnchorPoint(engine::Point(0.5f, 0.5f));
                cell->setPosition(centre);
                harness->scene()->addChild(cell, 1);
                // The last two cells of the lower row get no block; the one in column 4 is the
                // empty cell that the board test probes.
                if (row == 1 && column > 3) {
                    continue;
                }
                // The upper row takes the six models in turn, while the lower one repeats the
                // first model in four cells, which carry the counters 2 to 5.
                Block* block = Block::createWithBlockModel(models[row == 0 ? column : 0], 75);
                block->setAnchorPoint(engine::Point(0.5f, 0.5f));
                block->setPosition(centre);
                harness->scene()->addChild(block, 2);
                if (row == 1) {
                    block->drawColorChainCounter(column + 2);
                    block->scheduleGearRotateAction();
                }
            }
        }
        Shape* corner = Shape::createWithShapeModel(
            {2, 2, {{}, {3, false, false, 0}, {3, false, false, 0}, {1, false, false, 2}}}, 75);
        corner->setAnchorPoint(engine::Point(0.5f, 0.5f));
        corner->setPosition(375, 450);
        harness->scene()->addChild(corner, 3);
    }

    // The picture is read back from the written PNG, not from the window. A frame that could not
    // be captured gives nullopt, which the callers catch with an ASSERT before they touch a pixel.
    std::optional<engine::Image> capture(const std::string& name) {
        const std::string path = captureDirectory() + "/" + name + ".png";
        if (!harness->captureFrame(path)) {
            return std::nullopt;
        }
        return engine::Image::load(path);
    }

    TempDirectory dataDir;
    engine::SdlWindow* window = nullptr;
    std::unique_ptr<engine::Harness> harness;
};

TEST_F(RenderedViewsTest, BoardBlocksAndBuildRobotQuestion) {
    addBoardSample();
    harness->advance(0.3);
    auto board = capture("board-blocks");
    ASSERT_TRUE(board.has_value());
    // Column 4 of row 1 is centred at (138 + 79 * 4 + 37.5, 900 - 79 - 37.5) = (491.5, 783.5), so
    // this is the middle of a cell without a block.
    EXPECT_TRUE(white(board->pixel(491, 1334 - 783))) << "an empty board cell";

    auto* popup = ConfirmBuildRobotPopup::create(engine::Rect(138, 400, 474, 474));
    harness->scene()->addChild(popup, 999);
    harness->scene()->runAction(popup->showAction());
    harness->advance(0.3);
    auto question = capture("build-robot-question");
    ASSERT_TRUE(question.has_value());
    EXPECT_TRUE(white(question->pixel(20, 1334 - 10))) << "the white band along the bottom";
}

TEST_F(RenderedViewsTest, RobotAndBonusBanners) {
    addBoardSample();
    engine::RefPtr<RobotsReleaseLayer> robot(
        RobotsReleaseLayer::create("中型", 1, "ボルト", "robot_2_1.png"));
    harness->scene()->addChild(robot.get(), 999);
    robot->runAction(robot->showAndHideAction());
    // By 0.3 s the 0.2 s slide is over and the banner stands in the middle. The further 1.0 s
    // below takes it past its end, so the bonus banner is later drawn without it.
    harness->advance(0.3);
    auto robotFrame = capture("robot-banner");
    ASSERT_TRUE(robotFrame.has_value());
    EXPECT_FALSE(backgroundGrey(robotFrame->pixel(60, 667))) << "the banner across the middle";
    harness->advance(1.0);
    EXPECT_EQ(robot->parent(), nullptr);

    auto* bonus = BonusTorchBlockLayer::create("工具パネルゲット！");
    harness->scene()->addChild(bonus, 999);
    bonus->runAction(bonus->showAndHideAction());
    harness->advance(0.5);
    auto bonusFrame = capture("bonus-banner");
    ASSERT_TRUE(bonusFrame.has_value());
    EXPECT_FALSE(backgroundGrey(bonusFrame->pixel(60, 667))) << "the banner across the middle";
}

TEST_F(RenderedViewsTest, HowToPlayFirstAndLastPage) {
    auto* pages = TutorialLayer::create();
    harness->scene()->addChild(pages, 999);
    harness->advance(0.3);
    auto first = capture("how-to-play-1");
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(reddish(first->pixel(375, 1334 - 5))) << "the red bar along the bottom";

    for (int page = 1; page < 4; ++page) {
        // The button's handler is called directly, with the event of a finished press, and three
        // calls lead from page 1 to page 4.
        pages->btnNextPressed(pages->nextButton(), engine::TouchEventType::Ended);
    }
    harness->advance(0.3);
    auto last = capture("how-to-play-4");
    ASSERT_TRUE(last.has_value());
}
