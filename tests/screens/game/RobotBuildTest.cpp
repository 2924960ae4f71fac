/*
 * Follows the building of a robot from a chain of super blocks, from the tap that opens the
 * confirmation to the robot standing in the row. The rules change at the moment yes is pressed
 * while the screen catches up over about two seconds, so the tests compare the two at chosen
 * times. A tap on the chain has to come first; a button of the popup then either drops the offer
 * or starts the build. The choice of places for the sparks is also tested by itself, without a
 * screen.
 */
#include <set>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/ConfirmBuildRobotPopup.h"
#include "scenes/RobotsReleaseLayer.h"
#include "screens/game/GameScreenFixture.h"

// Members 0-2, 3-5 and so on form the runs, the last one cut off at the chain's end, so the count
// is the size divided by 3, rounded up. A chain of 7 gives three spots: one in 0-2, one in 3-5 and
// exactly 6. Because the runs do not overlap, the range checks also prove that the spots differ.
TEST(ConstructionSpots, OneDistinctMemberFromEachRunOfThree) {
    struct Case {
        int chainSize;
        std::size_t sparks;
    };
    const Case cases[] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {31, 11}};
    // The fixed seed makes the 20 rounds per size repeatable; the generator is shared through
    // Utils, so the system source is put back at the end.
    Utils::seedRandom(7);
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<int> spots = GamePlayLayer::chooseConstructionSpots(c.chainSize);
            ASSERT_EQ(spots.size(), c.sparks) << "chain of " << c.chainSize;
            for (std::size_t group = 0; group < spots.size(); ++group) {
                EXPECT_GE(spots[group], static_cast<int>(3 * group));
                EXPECT_LT(spots[group], std::min(static_cast<int>(3 * group + 3), c.chainSize));
            }
        }
    }
    Utils::useSystemRandom();
}

// Four super blocks in an uneven chain (0, 0), (0, 1), (1, 1), (2, 1), and a lone plain block.
class RobotBuildTest : public GameScreenTest {
  protected:
    // Seeds 7 days and a stock of one torch block but does not start the screen, so a test can
    // still seed another board first, as the one with the same robot twice does.
    void SetUp() override {
        GameScreenTest::SetUp();
        seedBoard(30, 7, 1, {"AB....", ".C....", ".D...4"});
        seedTray(shape(1, 1, "1"), shape(1, 2, "23"), shape(1, 1, "3"));
    }

    // Looks on the stage at each call, so null means the popup is closed; a pointer kept from an
    // earlier call could outlive it.
    ConfirmBuildRobotPopup* popup() const {
        auto popups = onScreen<ConfirmBuildRobotPopup>();
        return popups.empty() ? nullptr : popups.front();
    }

    void press(engine::Button* button) {
        // The popup's buttons hang on a band inside it, so the box has to be in world coordinates
        // to give a point on the screen.
        const engine::Rect box = button->worldBoundingBox();
        harness.tap(Point(box.midX(), box.midY()));
    }

    int blinking() const {
        int count = 0;
        for (Point cell : {Point(0, 0), Point(0, 1), Point(1, 1), Point(2, 1)}) {
            Block* block = screen->blockAt(cell);
            // A cell whose block is gone adds nothing, so a sum of 4 stands for one blink on each
            // of the four blocks.
            count += block ? block->runningActionCountByTag(Block::kBlinkActionTag) : 0;
        }
        return count;
    }

    // Construction sparks are the only pictures at the tray's z-order.
    std::vector<engine::Sprite*> sparks() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : screen->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->zOrder() == 3) {
                found.push_back(sprite);
            }
        }
        return found;
    }
};

TEST_F(RobotBuildTest, DenyingStopsTheBlinkAndKeepsEverything) {
    start();
    tapCell(Point(1, 1));
    ASSERT_NE(popup(), nullptr);
    // A to D are four different colours, yet they make one chain: super blocks join whatever their
    // colour.
    EXPECT_EQ(screen->offeredSuperChain().size(), 4u);
    EXPECT_EQ(timesPlayed("robot_building_popup.mp3"), 1);
    harness.advance(0.3);
    EXPECT_EQ(blinking(), 4);
    EXPECT_FALSE(screen->isProcessing());

    // The popup takes every touch: a tap on the board beneath does nothing.
    tapCell(Point(2, 5));
    // (2, 5) holds the lone '4'; without the popup, a tap on such a block would play this sound.
    EXPECT_EQ(timesPlayed("torch_block_run_out.mp3"), 0);

    press(popup()->noButton());
    harness.advance(0.1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(blinking(), 0);
    EXPECT_TRUE(screen->offeredSuperChain().empty());
    EXPECT_EQ(rules().getTouchBlockCounter(), 1);
    EXPECT_TRUE(rules().isSuperBlock(Point(1, 1)));
    EXPECT_EQ(rules().getReleasedRobots().size(), 0u);
}

TEST_F(RobotBuildTest, AcceptingBuildsTheRobotBlockByBlockUnderSparks) {
    start();
    // The references keep the blocks alive after they leave the screen, so parent() can still be
    // asked. The list is in the order in which they must vanish, which does not start at the
    // tapped block: the tap lands on the last one.
    std::vector<engine::RefPtr<Block>> chain;
    for (Point cell : {Point(0, 0), Point(0, 1), Point(1, 1), Point(2, 1)}) {
        chain.emplace_back(screen->blockAt(cell));
    }
    tapCell(Point(2, 1));
    harness.advance(0.3);
    press(popup()->yesButton());

    // The rules are done at once: chain gone, score, stock and days, one robot recorded.
    for (Point cell : {Point(0, 0), Point(0, 1), Point(1, 1), Point(2, 1)}) {
        EXPECT_TRUE(rules().isEmptyBlock(cell));
    }
    EXPECT_EQ(rules().getTouchBlockCounter(), 0);
    EXPECT_EQ(rules().getStepCounter(), 8);
    ASSERT_EQ(rules().getReleasedRobots().size(), 1u);
    // Searching backwards from position 0 is a starts-with test: four blocks give a robot of type
    // 1.
    EXPECT_EQ(rules().getReleasedRobots()[0].rfind("1_", 0), 0u);
    // The robot must be the last line of the saved text: a key such as "1_4" plus its newline is 4
    // characters, so it is found at size - 4.
    EXPECT_EQ(stored("key_saved_board_data").find(rules().getReleasedRobots()[0] + "\n"),
              stored("key_saved_board_data").size() - 4);
    EXPECT_EQ(popup(), nullptr);
    ASSERT_EQ(onScreen<RobotsReleaseLayer>().size(), 1u);
    // The label still shows the block that the rules have already spent; it reads "x 0" once the
    // build is over.
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 1");
    // The banner names the robot from the table: "小型: <name>1号".
    const std::string key = rules().getReleasedRobots()[0];
    // std::stoi stops at the underscore, so "1_4" gives type 1, and the text from index 2 gives id
    // 4.
    const std::string name =
        AppController::getInstance()->robotName(std::stoi(key), std::stoi(key.substr(2)));
    EXPECT_FALSE(name.empty());
    std::vector<std::string> captions;
    for (engine::Label* label :
         engine::Harness::findAll<engine::Label>(onScreen<RobotsReleaseLayer>().front())) {
        captions.push_back(label->text());
    }
    EXPECT_NE(std::find(captions.begin(), captions.end(), "小型: " + name + "1号"), captions.end());

    // Two sparks for four blocks, on different blocks; the building loop runs.
    harness.advance(0.05);
    const auto lit = sparks();
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_NE(lit[0]->position(), lit[1]->position());
    EXPECT_TRUE(lit[0]->isVisible());
    EXPECT_TRUE(isLooping("robot_building.mp3"));

    // The blocks vanish one by one in the chain's order, 0.2 s each.
    harness.advance(0.2);
    // About 0.25 s have passed since the press, so the first block is gone and the second is due
    // at 0.4 s. Another 0.6 s leads to 0.85 s, just past the fourth block's 0.8 s.
    EXPECT_EQ(chain[0]->parent(), nullptr);
    EXPECT_EQ(chain[1]->parent(), screen.get());
    harness.advance(0.6);
    for (const auto& block : chain) {
        EXPECT_EQ(block->parent(), nullptr);
    }
    EXPECT_TRUE(sparks().empty());
    EXPECT_FALSE(isLooping("robot_building.mp3"));
    EXPECT_EQ(timesPlayed("small_robot_release.mp3"), 1);

    // The banner holds a second, then the robot joins the row beside the plant.
    EXPECT_EQ(screen->robotRow().size(), 0u);
    harness.advance(1.05);
    EXPECT_TRUE(onScreen<RobotsReleaseLayer>().empty());
    ASSERT_EQ(screen->robotRow().size(), 1u);
    EXPECT_EQ(screen->distinctRobots().size(), 1u);

    harness.advance(0.5);
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 0");
    EXPECT_FALSE(screen->torchBlockCountLabel()->isVisible());
    EXPECT_EQ(timesPlayed("torch_block_run_out.mp3"), 1);
    EXPECT_EQ(text(screen->scoreLabel()), std::to_string(rules().getScore()));
}

TEST_F(RobotBuildTest, SameRobotTwiceJoinsTheRowTwiceButTheListOnce) {
    // The gap between the two super blocks makes each a chain of one, and the stock of 2 pays for
    // both builds.
    seedBoard(0, 0, 2, {"A.B..."});
    start();
    for (Point cell : {Point(0, 0), Point(0, 2)}) {
        tapCell(cell);
        harness.advance(0.3);
        // The same draws for both builds make the same robot.
        rules().random = RandomStream::fromSource([] { return 0x80000000u; });
        press(popup()->yesButton());
        // The constant source is needed just for the press, when the rules draw the robot; an
        // ordinary stream takes over before the animations run.
        rules().random = RandomStream(5);
        // This covers the vanishing block, the banner's second and the move to the row, so the
        // next tap meets a screen that is ready for it.
        harness.advance(2.5);
    }
    const auto robots = rules().getReleasedRobots();
    ASSERT_EQ(robots.size(), 2u);
    EXPECT_EQ(robots[0], robots[1]);
    EXPECT_EQ(screen->robotRow().size(), 2u);
    ASSERT_EQ(screen->distinctRobots().size(), 1u);
    const auto [type, id] = screen->distinctRobots()[0];
    EXPECT_EQ(std::to_string(type) + "_" + std::to_string(id), robots[0]);
    EXPECT_TRUE(AppController::getInstance()->doesRobotUnlocked(type, id));
}

// The band and the decorations fade in; the question and the two buttons on the band are there
// at full strength from the first frame.
TEST_F(RobotBuildTest, QuestionAndButtonsShowAtFullStrengthWhileTheBandFadesIn) {
    start();
    tapCell(Point(1, 1));
    ASSERT_NE(popup(), nullptr);
    harness.advance(0.05);
    // The band is reached as the parent of the yes button. Displayed opacity includes what is
    // inherited from parents, so 255 on the children shows that the band's fade does not reach
    // them.
    engine::Node* band = popup()->yesButton()->parent();
    EXPECT_GT(band->displayedOpacity(), 0);
    EXPECT_LT(band->displayedOpacity(), 255);
    for (engine::Node* child : band->children()) {
        EXPECT_EQ(child->displayedOpacity(), 255) << child->description();
    }
    // The press comes while the fade is still running, which shows that the button works before it
    // ends.
    press(popup()->yesButton());
    harness.advance(0.1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(rules().getTouchBlockCounter(), 0);
}
