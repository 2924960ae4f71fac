/*
 * Checks what a tap does on the parts of the game screen: a tray shape turns its colours, the
 * torch icon and loose blocks bring up hints, a super block offers its chain and the menu button
 * opens the settings. The colour rotation is tested first on bare models, then through touches,
 * where the shape on screen, the rules and the stored text must agree. The fixture seeds the board
 * and tray but leaves start() to the tests, so one of them can swap in a board without torch
 * blocks.
 */
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/SettingsLayer.h"
#include "screens/game/GameScreenFixture.h"

// Each colour moves one step along the path and the last wraps to the start, while holes (0) stay
// put and are stepped over. "123456" reads 1 2 3 6 5 4 along the path, becomes 4 1 2 3 6 5 and is
// written back row by row as "412563". The corner "0123" reads 1 3 2, becomes 2 1 3 and gives
// "0231".
TEST(ColourRotation, FollowsTheSerpentinePathOfTheBox) {
    struct Case {
        const char* name;
        int rows;
        int columns;
        std::string before;
        std::string after;
    };
    // In a 2 x 3 box the path is (0,0) (0,1) (0,2) (1,2) (1,1) (1,0).
    const Case cases[] = {
        {"single", 1, 1, "3", "3"},
        {"bar of two", 1, 2, "12", "21"},
        {"bar of three", 1, 3, "121", "112"},
        {"upright bar", 3, 1, "343", "334"},
        {"corner, hole top-left", 2, 2, "0123", "0231"},
        {"corner, hole top-right", 2, 2, "1023", "2031"},
        {"two rows of three", 2, 3, "123456", "412563"},
    };
    for (const Case& c : cases) {
        ShapeModel model{c.rows, c.columns, {}};
        for (char colour : c.before) {
            model.blocks.push_back(BlockModel{colour - '0', false, false, 0});
        }
        std::string after;
        for (const BlockModel& block : GamePlayLayer::rotatedColors(model).blocks) {
            after += static_cast<char>('0' + block.colorCode);
        }
        EXPECT_EQ(after, c.after) << c.name;
    }
}

class TapTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // The '1' and '2' have no partner of their colour and the 'A' is a super block by itself,
        // so this board offers both taps outside a chain and a chain of one.
        seedBoard(0, 0, 2, {"......", "......", "..12..", "..A..."});
        seedTray(shape(1, 3, "121"), shape(2, 2, "0123"), shape(1, 1, "3"));
    }
};

TEST_F(TapTest, TapOrShortDragRotatesTheColoursOfAShapeAtRest) {
    start();
    struct Case {
        const char* name;
        int slot;
        Point move;
        std::vector<int> after;
    };
    // A move of 19 units is still short of a drag, so the corner turns instead of being carried
    // off.
    const Case cases[] = {
        {"tap on the bar", 0, Point(0, 0), {1, 1, 2}},
        {"19-unit drag on the corner", 1, Point(0, 19), {0, 2, 3, 1}},
        {"tap on the single", 2, Point(0, 0), {3}},
    };
    int sounds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* tapped = screen->trayShape(c.slot);
        const Point at = tapped->position();
        harness.drag(at, at + c.move, 4, 0.05);
        harness.advance(0.1);
        EXPECT_EQ(colours(tapped->getModel()), c.after);
        EXPECT_EQ(colours(rules().getReleasedShapes()[c.slot]), c.after);
        EXPECT_EQ(tapped->position(), at);
        // The single counts too: its one colour cannot change, but the tap still plays the sound.
        EXPECT_EQ(timesPlayed("shape_placed.mp3"), ++sounds);
        // The turned colours must be in the store at once, without a move on the board, or a
        // restored game would show the old order.
        EXPECT_EQ(stored(("key_placing_shape_at_" + std::to_string(c.slot)).c_str()),
                  rules().getReleasedShapes()[c.slot].csvString());
    }
}

TEST_F(TapTest, TorchIconNeverDragsAndShowsTheHintForSixSeconds) {
    start();
    Shape* icon = screen->torchBlockIcon();
    const Point home = icon->position();
    // Even a long drag from the icon ends as a tap on it: the icon stays at home and the hint
    // comes up.
    harness.drag(home, home + Point(300, -400));
    EXPECT_EQ(icon->position(), home);
    EXPECT_EQ(icon->scale(), 0.8f);

    harness.advance(0.5);
    EXPECT_FALSE(screen->torchBlockCountLabel()->isVisible());
    auto hinted = [&] {
        for (engine::Sprite* sprite : onScreen<engine::Sprite>()) {
            if (sprite->frameName() == "robot_1_1.png" && sprite->isVisible()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hinted());
    // A second tap while the hint is up adds nothing.
    harness.tap(home);
    harness.advance(6.0);
    EXPECT_FALSE(hinted());
    EXPECT_TRUE(screen->torchBlockCountLabel()->isVisible());
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 2");
    // The saved text starts with score, days and stock, so this shows that the taps on the icon
    // spent nothing.
    EXPECT_EQ(stored("key_saved_board_data").rfind("0,0,2\n", 0), 0u);

    // The next touch on a block is a block tap, not another tap on the icon.
    tapCell(Point(3, 2));
    EXPECT_EQ(screen->selectedShape(), nullptr);
    EXPECT_EQ(screen->offeredSuperChain().size(), 1u);
}

TEST_F(TapTest, TapOutsideAnyChainPlaysTheSoundAndShowsTheChainHintOnce) {
    start();
    tapCell(Point(2, 3));
    harness.advance(0.3);
    tapCell(Point(2, 2));
    harness.advance(0.3);
    // Both taps play the sound, but the second comes while the first hint is still up and must not
    // add another label.
    EXPECT_EQ(timesPlayed("torch_block_run_out.mp3"), 2);
    auto hintLabels = [&] {
        int shown = 0;
        for (engine::Label* label : onScreen<engine::Label>()) {
            if (label->text().find("特殊パネルになります") != std::string::npos &&
                label->isVisible()) {
                ++shown;
            }
        }
        return shown;
    };
    EXPECT_EQ(hintLabels(), 1);
    harness.advance(6.0);
    EXPECT_EQ(hintLabels(), 0);
    // The board and the counters are untouched; a tap outside chains is no move.
    EXPECT_EQ(rules().getStepCounter(), 0);
    EXPECT_FALSE(screen->isProcessing());
}

TEST_F(TapTest, SuperBlockWithoutTorchBlocksAndEmptyPlacesDoNothing) {
    seedBoard(0, 0, 0, {"......", "......", "..12..", "..A..."});
    start();
    // Sounds from the opening are dropped here, so the empty list below speaks of the taps alone.
    audio.clear();
    tapCell(Point(3, 2));
    tapCell(Point(0, 0));
    harness.tap(Point(10, 5));
    harness.advance(0.5);
    EXPECT_TRUE(audio.effectsPlayed().empty());
    EXPECT_TRUE(screen->offeredSuperChain().empty());
    EXPECT_EQ(rules().getStepCounter(), 0);
}

TEST_F(TapTest, MenuButtonOpensTheSettingsOverTheGame) {
    start();
    std::vector<engine::Button*> buttons;
    for (engine::Node* child : screen->children()) {
        if (auto* button = dynamic_cast<engine::Button*>(child)) {
            buttons.push_back(button);
        }
    }
    ASSERT_EQ(buttons.size(), 2u);
    // y grows upwards, so the button with the larger y is the upper one, which is the menu button.
    // The count is asserted first because both entries are indexed.
    engine::Button* menu =
        buttons[0]->position().y > buttons[1]->position().y ? buttons[0] : buttons[1];
    const engine::Rect box = menu->worldBoundingBox();
    harness.tap(Point(box.midX(), box.midY()));
    const auto settings = onScreen<SettingsLayer>();
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings.front()->zOrder(), GamePlayLayer::kOverlayZOrder);
    EXPECT_EQ(timesPlayed("button_tap.mp3"), 1);
}
