/*
 * Builds Block nodes in a test scene, moves a simulated clock by hand and checks what the nodes
 * show, where their parts lie and which tagged loops run. A test puts its block on the scene
 * through addBlock, calls the block's own methods, and reads the outcome from child nodes and
 * running action counts. The clock belongs to the shared harness, so an expected angle or opacity
 * follows from the time advanced since a loop began. Where an animation takes the block off the
 * scene, the test first holds its own reference to go on reading it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "engine/actions/BoundAction.h"
#include "engine/actions/IntervalAction.h"
#include "engine/scene/ClippingRect.h"
#include "engine/scene/FilledRect.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/Block.h"
#include "screens/views/ViewsFixture.h"

namespace {

// The sizes expected below are fixed shares of this edge: the gear's 67.5 is 0.9 of it, the
// centre's 54 is 0.72 and a corner gear's 40.5 is 0.54. Another value here needs new numbers in
// the placement test.
constexpr float kCell = 75.0f;

BlockModel plain(int colour, int part = 0) {
    return {colour, false, false, part};
}
BlockModel super(int colour) {
    return {colour, true, false, 0};
}
BlockModel torch() {
    return {1, true, true, 0};
}

bool shown(const engine::Node* node) {
    return node && node->isVisible();
}

// Counts visibility rather than list size, because super blocks keep their four gears in
// cornerGears() and merely hide them.
int visibleCornerGears(const Block& block) {
    int count = 0;
    for (const auto& gear : block.cornerGears()) {
        count += gear->isVisible() ? 1 : 0;
    }
    return count;
}

}  // namespace

class BlockViewTest : public ViewsTest {
  protected:
    // The anchor goes to the middle so that the position names the block's centre; the default is
    // the middle of the 750 by 1334 screen. The scene holds the block from here on, so the bare
    // pointer is good only until the block leaves it.
    Block* addBlock(const BlockModel& model, engine::Point position = {375, 667}) {
        Block* block = Block::createWithBlockModel(model, kCell);
        block->setAnchorPoint(engine::Point(0.5f, 0.5f));
        block->setPosition(position);
        harness.scene()->addChild(block, 2);
        return block;
    }
};

TEST_F(BlockViewTest, ColourZeroDrawsNothing) {
    Block* block = addBlock(plain(0));
    EXPECT_EQ(block->childCount(), 0u);
    EXPECT_TRUE(block->cornerGears().empty());
    // Nothing to mark, count or flicker on an empty model.
    block->drawColorChainCounter(3);
    block->scheduleGearRotateAction();
    block->scheduleBlinkAction();
    EXPECT_EQ(block->runningActionCount(), 0);
    block->forceRender();
    EXPECT_EQ(block->childCount(), 0u);
}

TEST_F(BlockViewTest, EachKindShowsItsOwnParts) {
    struct Case {
        const char* name;
        BlockModel model;
        bool superShown;
        bool torchShown;
        bool gearsShown;
        bool boltFlickers;
    };
    const Case cases[] = {
        {"plain", plain(3, 2), false, false, true, false},
        {"super", super(2), true, false, false, true},
        {"super torch", torch(), true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block* block = addBlock(c.model);
        EXPECT_EQ(block->contentSize(), engine::Size(kCell, kCell));
        EXPECT_EQ(shown(block->superPicture()), c.superShown);
        EXPECT_EQ(shown(block->torchPicture()), c.torchShown);
        EXPECT_EQ(shown(block->gearPicture()), c.gearsShown);
        EXPECT_EQ(shown(block->centerPicture()), c.gearsShown);
        ASSERT_EQ(block->cornerGears().size(), 4u);
        EXPECT_EQ(visibleCornerGears(*block), c.gearsShown ? 4 : 0);
        EXPECT_FALSE(shown(block->chainCounterLabel()));
        // On super blocks the bolt loop runs from creation without any call here, while gears
        // stand still until scheduleGearRotateAction is called.
        EXPECT_EQ(block->runningActionCountByTag(Block::kBoltActionTag), c.boltFlickers ? 1 : 0);
        EXPECT_EQ(block->runningActionCountByTag(Block::kGearRotateActionTag), 0);
    }
}

TEST_F(BlockViewTest, PartsArePlacedAndSizedWithinTheCell) {
    Block* block = addBlock(plain(3, 2));
    const engine::Point centre(37.5f, 37.5f);

    EXPECT_EQ(block->background()->frameName(), "block_base_3.png");
    EXPECT_EQ(block->background()->contentSize(), engine::Size(kCell, kCell));
    EXPECT_EQ(block->gearPicture()->frameName(), "gear_3.png");
    EXPECT_EQ(block->gearPicture()->contentSize(), engine::Size(67.5f, 67.5f));
    EXPECT_EQ(block->gearPicture()->position(), centre);
    EXPECT_EQ(block->centerPicture()->frameName(), "block_center_3_2.png");
    EXPECT_FLOAT_EQ(block->centerPicture()->contentSize().width, 54.0f);
    EXPECT_EQ(block->chainCounterLabel()->zOrder(), 1);
    EXPECT_EQ(block->chainCounterLabel()->text(), "0");
    EXPECT_EQ(block->chainCounterLabel()->style().fontFile, "Impact.ttf");

    // Corner gears sit on the corners, top-left first, and show only inside the largest square
    // that the rounded tile (corner radius 12) holds.
    const engine::Point corners[] = {{0, 75}, {75, 75}, {0, 0}, {75, 0}};
    // On an arc of radius 12, the point at 45 degrees lies 12 - 12 * 0.7071, about 3.51, in from
    // both edges. A square inset by that much touches the arcs without crossing them, and about
    // 67.97 of the 75 remains as its side.
    const float inset = 12.0f * (1.0f - std::sqrt(0.5f));
    const engine::Rect tile = block->worldBoundingBox();
    for (int i = 0; i < 4; ++i) {
        const engine::Sprite* gear = block->cornerGears()[i].get();
        EXPECT_EQ(gear->frameName(), "gear_3.png");
        EXPECT_FLOAT_EQ(gear->contentSize().width, 40.5f);
        // A gear hangs under a clipping node and its position is in that node's space, so both
        // points are turned into world space before they are compared.
        const engine::Point at = gear->parent()->convertToWorldSpace(gear->position());
        const engine::Point corner = block->convertToWorldSpace(corners[i]);
        EXPECT_NEAR(at.x, corner.x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(at.y, corner.y, 1e-3f) << "corner " << i;
        auto* clip = dynamic_cast<const engine::ClippingRect*>(gear->parent());
        ASSERT_NE(clip, nullptr);
        const engine::Rect shown = clip->worldBoundingBox();
        EXPECT_NEAR(shown.origin.x, tile.origin.x + inset, 1e-3f);
        EXPECT_NEAR(shown.origin.y, tile.origin.y + inset, 1e-3f);
        EXPECT_NEAR(shown.size.width, tile.size.width - 2 * inset, 1e-3f);
        EXPECT_NEAR(shown.size.height, tile.size.height - 2 * inset, 1e-3f);
    }

    // The super picture's own parts: bolt 30 wide with the picture's aspect, high in the block.
    engine::Sprite* bolt = block->boltPicture();
    EXPECT_EQ(bolt->parent(), block->superPicture());
    EXPECT_EQ(bolt->contentSize(), engine::Size(30, 60));
    EXPECT_EQ(bolt->position(), engine::Point(37.5f, 60));
    const engine::FilledRect* overlay = block->blinkOverlay();
    EXPECT_EQ(overlay->opacity(), 0);
    EXPECT_EQ(overlay->boundingBox(), engine::Rect(2, 2, 71, 71));
}

TEST_F(BlockViewTest, ChainCounterShowsOnPlainBlocksOnly) {
    Block* block = addBlock(plain(1));
    block->drawColorChainCounter(7);
    EXPECT_TRUE(shown(block->chainCounterLabel()));
    EXPECT_EQ(block->chainCounterLabel()->text(), "7");
    block->hideColorChainCounter();
    EXPECT_FALSE(shown(block->chainCounterLabel()));

    // The call is ignored altogether on a super block: the text stays "0" instead of being set on
    // a hidden label.
    Block* superBlock = addBlock(super(4));
    superBlock->drawColorChainCounter(7);
    EXPECT_FALSE(shown(superBlock->chainCounterLabel()));
    EXPECT_EQ(superBlock->chainCounterLabel()->text(), "0");
}

// A second start must leave one action under the tag, or two would turn, flip or fade the same
// nodes at once. The quarter second in between puts the first loop well under way. For the bolt,
// creation has started the loop already, so these are its second and third starts.
TEST_F(BlockViewTest, LoopsStartedTwiceRunOnce) {
    struct Case {
        const char* name;
        BlockModel model;
        void (Block::*start)();
        int tag;
    };
    const Case cases[] = {
        {"gears", plain(2), &Block::scheduleGearRotateAction, Block::kGearRotateActionTag},
        {"bolt", super(2), &Block::scheduleBoltAction, Block::kBoltActionTag},
        {"blink", super(2), &Block::scheduleBlinkAction, Block::kBlinkActionTag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block* block = addBlock(c.model);
        (block->*c.start)();
        harness.advance(0.25);
        (block->*c.start)();
        EXPECT_EQ(block->runningActionCountByTag(c.tag), 1);
    }
}

TEST_F(BlockViewTest, GearsTurnTogetherUntilStopped) {
    Block* block = addBlock(plain(2));
    block->scheduleGearRotateAction();
    // Gears turn 75 degrees a second, so 0.8 s gives 60, and the corner gears must match the
    // middle one.
    harness.advance(0.8);
    EXPECT_NEAR(block->gearPicture()->rotation(), 60.0f, 0.01f);
    for (const auto& gear : block->cornerGears()) {
        EXPECT_NEAR(gear->rotation(), 60.0f, 0.01f);
    }
    block->unscheduleGearRotateAction();
    const float stoppedAt = block->gearPicture()->rotation();
    harness.advance(0.5);
    EXPECT_EQ(block->gearPicture()->rotation(), stoppedAt);
}

// The bolt flips on the first step and then about 0.4 s and 0.8 s later. The reads fall between
// flips, near 0.35 s, 0.45 s and 0.85 s, so that frame rounding does not decide the result.
TEST_F(BlockViewTest, BoltMirrorsEveryPointFourSeconds) {
    Block* block = addBlock(super(1));
    harness.step();
    EXPECT_EQ(block->boltPicture()->scaleX(), -1.0f);
    harness.advance(0.35);
    EXPECT_EQ(block->boltPicture()->scaleX(), -1.0f);
    harness.advance(0.1);
    EXPECT_EQ(block->boltPicture()->scaleX(), 1.0f);
    harness.advance(0.4);
    EXPECT_EQ(block->boltPicture()->scaleX(), -1.0f);
}

// One blink takes 0.4 s, half of it up to 255 and half back to 0, and then starts over. At 0.5 s
// the second blink is halfway up, so the zero read after the stop must come from
// unscheduleBlinkAction itself.
TEST_F(BlockViewTest, BlinkFadesTheOverlayInAndOutAndStopsClean) {
    Block* block = addBlock(super(3));
    block->scheduleBlinkAction();
    harness.advance(0.2);
    EXPECT_EQ(block->blinkOverlay()->opacity(), 255);
    harness.advance(0.2);
    EXPECT_EQ(block->blinkOverlay()->opacity(), 0);
    harness.advance(0.1);
    EXPECT_GT(block->blinkOverlay()->opacity(), 0);

    block->unscheduleBlinkAction();
    EXPECT_EQ(block->blinkOverlay()->opacity(), 0);
    EXPECT_EQ(block->runningActionCountByTag(Block::kBlinkActionTag), 0);
    harness.advance(0.3);
    EXPECT_EQ(block->blinkOverlay()->opacity(), 0);
}

TEST_F(BlockViewTest, ForceRenderKeepsExactlyTheFourGearsShown) {
    Block* block = addBlock(plain(2, 0));
    block->scheduleGearRotateAction();
    const engine::Sprite* oldGear = block->cornerGears().front().get();
    const std::size_t childrenBefore = block->childCount();

    BlockModel changed = block->getModel();
    changed.centerPart = 3;
    block->setModel(changed);
    EXPECT_EQ(block->centerPicture()->frameName(), "block_center_2_0.png");
    // Until this call the old frame stays up, as setModel does not redraw. Drawing twice in a row
    // exposes parts that are added to the old ones instead of replacing them.
    block->forceRender();
    block->forceRender();

    EXPECT_EQ(block->childCount(), childrenBefore);
    ASSERT_EQ(block->cornerGears().size(), 4u);
    for (const auto& gear : block->cornerGears()) {
        EXPECT_NE(gear.get(), oldGear);
        EXPECT_EQ(gear->parent()->parent(), block);
    }
    EXPECT_EQ(block->centerPicture()->frameName(), "block_center_2_3.png");

    // The gears that turned before turn on in the new drawing.
    EXPECT_EQ(block->runningActionCountByTag(Block::kGearRotateActionTag), 1);
    harness.advance(0.4);
    EXPECT_NEAR(block->cornerGears().back()->rotation(), 30.0f, 0.01f);
}

TEST_F(BlockViewTest, ForceRenderKeepsASuperBlockBlinking) {
    Block* block = addBlock(super(3));
    block->scheduleBlinkAction();
    // The redraw falls in the middle of a fade-in. The new overlay starts at 0 and blinks from the
    // beginning, so 0.2 s later it is at 255; with the old timing carried on, 0.3 s in all would
    // have it halfway down.
    harness.advance(0.1);
    block->forceRender();
    EXPECT_EQ(block->blinkOverlay()->opacity(), 0);
    harness.advance(0.2);
    EXPECT_EQ(block->blinkOverlay()->opacity(), 255) << "the new overlay blinks";
    EXPECT_EQ(block->runningActionCountByTag(Block::kBlinkActionTag), 1);
    EXPECT_EQ(block->runningActionCountByTag(Block::kBoltActionTag), 1);
}

TEST_F(BlockViewTest, BecomingSuperReplacesTurningGearsWithTheBolt) {
    Block* block = addBlock(plain(4));
    block->scheduleGearRotateAction();
    block->drawColorChainCounter(5);

    BlockModel model = block->getModel();
    model.isSuper = true;
    block->setModel(model);
    block->drawSuperBlock();

    EXPECT_TRUE(shown(block->superPicture()));
    EXPECT_FALSE(shown(block->gearPicture()));
    EXPECT_FALSE(shown(block->chainCounterLabel()));
    EXPECT_EQ(visibleCornerGears(*block), 0);
    EXPECT_EQ(block->runningActionCountByTag(Block::kGearRotateActionTag), 0);
    EXPECT_EQ(block->runningActionCountByTag(Block::kBoltActionTag), 1);
}

// Board geometry of the game screen: cells 79 apart from (100, 1000), the merge target half a
// pitch from the tapped cell's top-left corner.
class MergeAnimationTest : public BlockViewTest {
  protected:
    static engine::Point cellCentre(int row, int column) {
        return {100 + 79.0f * column + 37.5f, 1000 - 79.0f * row - 37.5f};
    }
    // 39.5 is half the 79 pitch, not half the 75 cell, so the target lies 2 right of and 2 below
    // the tapped cell's centre. That offset gives even blocks in the tapped row a slight tilt.
    static engine::Point mergeTarget(int row, int column) {
        return {100 + 79.0f * column + 39.5f, 1000 - 79.0f * row - 39.5f};
    }

    // Runs one phase on the block as the game screen does: bound to the block, on the screen.
    void runPhase(Block* block, engine::IntervalAction* phase) {
        harness.scene()->runAction(engine::BoundAction::create(block, phase));
    }
};

TEST_F(MergeAnimationTest, PhasesBackOffTiltShrinkFlyAndLeave) {
    struct Case {
        const char* name;
        int row, column, tappedRow, tappedColumn;
        engine::Point windUp;
        float tilt;
    };
    // The wind-up points away from the target. For "above left", start minus target is (-160, 81):
    // x backs off by 20, y follows in proportion with 20 * 81 / 160 = 10.125, and the tilt is
    // -atan(81 / -160) = 26.85 degrees. In the tapped column the wind-up is purely vertical, yet
    // the tilt still counts the offset of 2: -atan(160 / -2) = 89.28 degrees.
    const Case cases[] = {
        {"same row, right", 2, 4, 2, 1, {20, 0.17021f}, -0.48761f},
        {"same column, above", 0, 1, 2, 1, {0, 20}, 89.28384f},
        {"same column, below", 4, 1, 1, 1, {0, -20}, -89.51239f},
        {"diagonal, below right", 4, 5, 1, 2, {20, -20}, 45.0f},
        {"above left", 0, 0, 1, 2, {-20, 10.125f}, 26.85081f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Point start = cellCentre(c.row, c.column);
        const engine::Point target = mergeTarget(c.tappedRow, c.tappedColumn);
        Block* block = addBlock(plain(2), start);
        block->scheduleGearRotateAction();

        // Cells travel as points with the row in x and the column in y. The call itself marks the
        // block for removal, before any phase has run.
        auto phases = block->performMergeAnimation(target, engine::Point(c.row, c.column),
                                                   engine::Point(c.tappedRow, c.tappedColumn));
        ASSERT_EQ(phases.size(), 3u);
        EXPECT_TRUE(block->willRemove());
        EXPECT_NEAR(phases[0]->duration(), 0.1, 1e-6);
        EXPECT_NEAR(phases[1]->duration(), 0.2, 1e-6);
        EXPECT_EQ(phases[2]->duration(), 0.0);

        runPhase(block, phases[0].get());
        harness.advance(0.1);
        EXPECT_NEAR(block->position().x, start.x + c.windUp.x, 1e-3);
        EXPECT_NEAR(block->position().y, start.y + c.windUp.y, 1e-3);
        EXPECT_NEAR(block->rotation(), c.tilt, 1e-3);
        EXPECT_FLOAT_EQ(block->scale(), 0.8f);

        audio.clear();
        runPhase(block, phases[1].get());
        harness.step();
        EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"blocks_merging.mp3"});
        harness.advance(0.2);
        EXPECT_EQ(block->position(), target);
        EXPECT_EQ(block->parent(), harness.scene());
        EXPECT_EQ(audio.effectsPlayed().size(), 1u);

        // The last phase takes the block off the scene, which gives up the scene's reference; this
        // one keeps the block readable afterwards.
        engine::RefPtr<Block> kept(block);
        runPhase(block, phases[2].get());
        harness.step();
        EXPECT_EQ(kept->parent(), nullptr);
        EXPECT_EQ(kept->runningActionCount(), 0);
    }
}

TEST_F(BlockViewTest, DisappearGrowsShrinksToNothingAndLeaves) {
    Block* block = addBlock(super(1));
    engine::RefPtr<Block> kept(block);
    engine::RefPtr<engine::IntervalAction> vanish(block->performDisappearAnimation());
    EXPECT_TRUE(block->willRemove());
    EXPECT_NEAR(vanish->duration(), 0.2, 1e-6);

    block->runAction(vanish.get());
    harness.advance(0.1);
    EXPECT_FLOAT_EQ(block->scale(), 1.1f);
    EXPECT_EQ(block->parent(), harness.scene());
    harness.advance(0.1);
    EXPECT_EQ(block->parent(), nullptr);
    EXPECT_EQ(block->scale(), 0.0f);
    EXPECT_EQ(block->runningActionCountByTag(Block::kBoltActionTag), 0);
}

TEST_F(BlockViewTest, CreatedMomentCountsFromTheStartOf2000LocalTime) {
    // tm_year counts from 1900 and tm_mon from 0, so these fields mean midnight on 1 January 2000,
    // which mktime reads as local time without daylight saving.
    std::tm start{};
    start.tm_year = 100;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    const double since2000 = std::difftime(std::time(nullptr), std::mktime(&start));

    Block* older = addBlock(plain(1));
    Block* newer = addBlock(plain(1));
    // The margin of 2 s covers the whole-second clock used here. The order check is stricter:
    // blocks made back to back need different moments, and whole seconds would usually tie.
    EXPECT_NEAR(older->getCreatedMomentInSecondsSince2000(), since2000, 2.0);
    EXPECT_LT(older->getCreatedMomentInSecondsSince2000(),
              newer->getCreatedMomentInSecondsSince2000());
}
