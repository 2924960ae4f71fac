#include "scenes/BonusTorchBlockLayer.h"
#include "screens/game/GameScreenFixture.h"

namespace {

// Two colour-1 blocks at (1, 2) and (1, 3); a 1 x 2 bar (colours 1, 2) dropped at (1, 4) makes
// the chain (1, 2), (1, 3), (1, 4) and leaves its colour-2 block at (1, 5).
const std::vector<std::string> kTwoOnes = {
    "......",
    "..11..",
};

}  // namespace

class DropTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        seedBoard(0, 0, 2, kTwoOnes);
        seedTray(shape(1, 2, "12"), shape(1, 1, "3"), shape(1, 3, "434"));
    }
};

TEST_F(DropTest, DropThatFitsAnswersAtOnceAndAnimatesTheRest) {
    start();
    Shape* dropped = screen->trayShape(0);
    dropSlotAt(0, Point(1, 4));

    // The rules and the views change in the release frame.
    Block* first = screen->blockAt(Point(1, 4));
    Block* second = screen->blockAt(Point(1, 5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->tag(), 10);
    EXPECT_EQ(second->tag(), 11);
    EXPECT_EQ(first->getModel().colorCode, 1);
    EXPECT_EQ(second->getModel().colorCode, 2);
    EXPECT_EQ(first->position(), screen->cellCentre(Point(1, 4)));
    EXPECT_EQ(rules().getScore(), 3);
    EXPECT_EQ(rules().getStepCounter(), 1);
    EXPECT_EQ(timesPlayed("shape_placed.mp3"), 1);

    // The oldest block of the chain shows its size; the others keep theirs hidden.
    engine::Label* counter = screen->blockAt(Point(1, 2))->chainCounterLabel();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->text(), "3");
    EXPECT_FALSE(screen->blockAt(Point(1, 3))->chainCounterLabel()->isVisible());
    EXPECT_FALSE(first->chainCounterLabel()->isVisible());

    // The slot gets a new shape, and the game is stored at once.
    Shape* refill = screen->trayShape(0);
    ASSERT_NE(refill, nullptr);
    EXPECT_NE(refill, dropped);
    EXPECT_EQ(refill->getPlacementPos(), screen->slotCentre(0));
    EXPECT_EQ(stored("key_saved_board_data").rfind("3,1,2\n", 0), 0u);
    EXPECT_EQ(stored("key_placing_shape_at_0"), rules().getReleasedShapes()[0].csvString());

    harness.advance(1.0);
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(text(screen->scoreLabel()), "3");
    EXPECT_EQ(text(screen->dayLabel()), "1");
    for (Point cell : {Point(1, 2), Point(1, 3), Point(1, 4)}) {
        EXPECT_EQ(screen->blockAt(cell)->runningActionCountByTag(Block::kGearRotateActionTag), 1)
            << "cell " << cell.x << "," << cell.y;
    }
    EXPECT_EQ(second->runningActionCountByTag(Block::kGearRotateActionTag), 0);
    EXPECT_TRUE(near(refill->position(), screen->slotCentre(0)));
}

TEST_F(DropTest, HundredthDayPaysATorchBlockAndHoldsTouchesUntilTheLabelsAreUpdated) {
    seedBoard(297, 99, 1, kTwoOnes);
    start();
    dropSlotAt(0, Point(1, 4));
    EXPECT_EQ(rules().getStepCounter(), 100);
    EXPECT_EQ(rules().getTouchBlockCounter(), 2);
    EXPECT_EQ(onScreen<BonusTorchBlockLayer>().size(), 1u);
    EXPECT_EQ(timesPlayed("torch_block_bonus.mp3"), 1);
    EXPECT_EQ(stored("key_saved_board_data").rfind("300,100,2\n", 0), 0u);

    // The torch-block label pulses (0.4 s) before the counters change; until then the screen
    // takes no touch.
    harness.advance(0.2);
    EXPECT_TRUE(screen->isProcessing());
    EXPECT_EQ(text(screen->scoreLabel()), "297");
    EXPECT_EQ(text(screen->dayLabel()), "99");
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 1");
    Shape* single = screen->trayShape(1);
    harness.drag(single->position(), releasePointFor(single, Point(4, 1)));
    EXPECT_EQ(rules().getScore(), 300);
    EXPECT_EQ(screen->blockAt(Point(4, 1)), nullptr);

    harness.advance(0.3);
    EXPECT_FALSE(screen->isProcessing());
    EXPECT_EQ(text(screen->scoreLabel()), "300");
    EXPECT_EQ(text(screen->dayLabel()), "100");
    EXPECT_EQ(text(screen->torchBlockCountLabel()), "x 2");
}

TEST_F(DropTest, DropThatDoesNotFitFliesBackAndChangesNothing) {
    struct Case {
        const char* name;
        int slot;
        Point cell;
    };
    const Case cases[] = {
        {"onto a block", 0, Point(1, 2)},
        {"box past the right edge", 2, Point(0, 4)},
        {"box past the bottom edge", 0, Point(6, 0)},
        {"centre above the board", 1, Point(-3, 2)},
    };
    start();
    const std::string board = stored("key_saved_board_data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* dragged = screen->trayShape(c.slot);
        const float scale = dragged->scale();
        dropSlotAt(c.slot, c.cell);
        EXPECT_NE(dragged->position(), dragged->getPlacementPos());

        harness.advance(0.1 + 1.0 / 60);
        EXPECT_EQ(dragged->position(), dragged->getPlacementPos());
        EXPECT_EQ(dragged->scale(), scale);
        EXPECT_EQ(dragged->zOrder(), 3);
        EXPECT_FALSE(screen->isProcessing());
        EXPECT_EQ(screen->trayShape(c.slot), dragged);
        EXPECT_EQ(rules().getScore(), 0);
        EXPECT_EQ(stored("key_saved_board_data"), board);
    }
    EXPECT_EQ(timesPlayed("shape_placed.mp3"), 0);
}

TEST_F(DropTest, DraggedShapeFollowsTheFingerRaisedByItsHeightAtFullScale) {
    start();
    Shape* dragged = screen->trayShape(2);
    ASSERT_EQ(dragged->scale(), 0.75f);
    const Point from = dragged->position();
    harness.touchDown(from);
    harness.touchMove(from + Point(-100, 300));
    EXPECT_EQ(dragged->scale(), 1.0f);
    EXPECT_EQ(dragged->zOrder(), GamePlayLayer::kDraggedShapeZOrder);
    EXPECT_EQ(dragged->position(),
              from + Point(-100, 300) + Point(0, dragged->contentSize().height));
    harness.touchCancel(from + Point(-100, 300));
    harness.advance(0.2);
    EXPECT_EQ(dragged->position(), dragged->getPlacementPos());
    EXPECT_EQ(dragged->scale(), 0.75f);
}

TEST_F(DropTest, SecondFingerWhileAShapeIsHeldIsNotTaken) {
    start();
    Shape* held = screen->trayShape(0);
    Shape* other = screen->trayShape(1);
    const Point from = held->position();
    harness.touchDown(from, 0);
    harness.touchMove(from + Point(0, 100), 0);
    harness.touchDown(other->position(), 1);
    harness.touchMove(other->position() + Point(0, 200), 1);
    harness.touchUp(other->position() + Point(0, 200), 1);
    EXPECT_EQ(screen->selectedShape(), held);
    EXPECT_TRUE(near(other->position(), screen->slotCentre(1)));

    const Point release = releasePointFor(held, Point(1, 4));
    harness.touchMove(release, 0);
    harness.touchUp(release, 0);
    EXPECT_NE(screen->blockAt(Point(1, 4)), nullptr);
    EXPECT_EQ(rules().getScore(), 3);
}

TEST_F(DropTest, NextStartShowsTheGameAsItWasLeftMidAnimation) {
    start();
    dropSlotAt(0, Point(1, 4));
    const std::vector<ShapeModel> tray = rules().getReleasedShapes();
    // Quit at once, before the answer has run: the move is stored all the same.
    screen->removeFromParent();
    screen.reset();
    harness.advance(0.1);
    start();
    EXPECT_EQ(rules().getScore(), 3);
    EXPECT_EQ(rules().getStepCounter(), 1);
    EXPECT_EQ(text(screen->scoreLabel()), "3");
    for (Point cell : {Point(1, 2), Point(1, 3), Point(1, 4), Point(1, 5)}) {
        EXPECT_NE(screen->blockAt(cell), nullptr);
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(colours(screen->trayShape(slot)->getModel()), colours(tray[slot]));
    }
}

// A shape still sliding into its slot stops where it is touched, follows the finger once
// dragged, and drops like any other.
TEST_F(DropTest, ShapeStillSlidingInStopsWhenTouchedAndCanBeDropped) {
    start(0.0);
    harness.advance(0.5);  // the pulse (0.4 s), then slot 0 is a third of its way in
    Shape* sliding = screen->trayShape(0);
    const Point caught = sliding->position();
    ASSERT_FALSE(near(caught, screen->slotCentre(0)));
    ASSERT_LT(caught.x, 750.0f) << "on screen, where a finger can reach it";

    harness.touchDown(caught);
    harness.advance(0.3);
    EXPECT_TRUE(near(sliding->position(), caught)) << "stopped where it was touched";

    const Point release = releasePointFor(sliding, Point(1, 4));
    harness.touchMove(caught + Point(-30, 60));
    EXPECT_EQ(sliding->position(),
              caught + Point(-30, 60) + Point(0, sliding->contentSize().height));
    harness.touchMove(release);
    harness.touchUp(release);
    EXPECT_NE(screen->blockAt(Point(1, 4)), nullptr);
    EXPECT_EQ(rules().getScore(), 3);
}

// The refill of a slot slides in from the right beneath the shapes resting in the tray, and
// rests among them once it has arrived.
TEST_F(DropTest, RefillSlidesInBeneathTheShapesInTheTray) {
    start();
    dropSlotAt(0, Point(1, 4));
    Shape* fresh = screen->trayShape(0);
    ASSERT_NE(fresh, nullptr);
    harness.advance(0.5);
    ASSERT_FALSE(near(fresh->position(), screen->slotCentre(0)));
    for (int slot = 1; slot < 3; ++slot) {
        EXPECT_LT(fresh->zOrder(), screen->trayShape(slot)->zOrder()) << slot;
    }
    harness.advance(1.0);
    EXPECT_TRUE(near(fresh->position(), screen->slotCentre(0)));
    EXPECT_EQ(fresh->zOrder(), screen->trayShape(1)->zOrder());
}

// While a shape is dragged over the board its ghost shows on the cells it would cover:
// translucent blocks of its colours where it fits, red marks where it does not, nothing off
// the board; it goes with the release.
TEST_F(DropTest, GhostShowsWhereTheDraggedShapeWouldLand) {
    struct Case {
        const char* name;
        int slot;
        Point cell;
        bool placeable;
        std::vector<Point> cells;  // empty: no ghost at all
    };
    const Case cases[] = {
        {"onto a block", 0, Point(1, 1), false, {Point(1, 1), Point(1, 2)}},
        {"box past the right edge", 2, Point(0, 4), false, {Point(0, 4), Point(0, 5)}},
        {"centre above the board", 1, Point(-3, 2), false, {}},
        {"free cells", 0, Point(3, 1), true, {Point(3, 1), Point(3, 2)}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape* dragged = screen->trayShape(c.slot);
        const Point from = dragged->position();
        const Point over = releasePointFor(dragged, c.cell);
        harness.touchDown(from);
        harness.touchMove(from + Point(0, 40));
        harness.touchMove(over);
        if (c.cells.empty()) {
            EXPECT_EQ(screen->ghost(), nullptr);
        } else {
            ASSERT_NE(screen->ghost(), nullptr);
            EXPECT_EQ(screen->ghostShowsPlaceable(), c.placeable);
            // A fitting ghost lies under the dragged shape, red marks over it.
            EXPECT_EQ(screen->ghost()->zOrder() > dragged->zOrder(), !c.placeable);
            ASSERT_EQ(screen->ghost()->childCount(), c.cells.size());
            for (std::size_t k = 0; k < c.cells.size(); ++k) {
                engine::Node* mark = screen->ghost()->children()[k];
                EXPECT_EQ(mark->position(), screen->cellCentre(c.cells[k]));
                EXPECT_EQ(dynamic_cast<Block*>(mark) != nullptr, c.placeable);
                EXPECT_LT(mark->displayedOpacity(), 255);
            }
        }
        harness.touchUp(over);
        EXPECT_EQ(screen->ghost(), nullptr);
        harness.advance(0.2);
    }
    // The free-cells case landed.
    EXPECT_NE(screen->blockAt(Point(3, 1)), nullptr);
}

// The placed blocks swell and settle before the chain answer, all within the touch lock.
TEST_F(DropTest, DropSettlesThePlacedBlocksBeforeTheChainsAnswer) {
    start();
    dropSlotAt(0, Point(1, 4));
    Block* placed = screen->blockAt(Point(1, 4));
    ASSERT_NE(placed, nullptr);
    harness.advance(GamePlayLayer::kSettleSeconds * 0.4);
    EXPECT_GT(placed->scale(), 1.0f);
    EXPECT_EQ(screen->blockAt(Point(1, 2))->runningActionCountByTag(Block::kGearRotateActionTag),
              0);
    EXPECT_TRUE(screen->isProcessing());
    harness.advance(GamePlayLayer::kSettleSeconds);
    EXPECT_FLOAT_EQ(placed->scale(), 1.0f);
    EXPECT_EQ(screen->blockAt(Point(1, 2))->runningActionCountByTag(Block::kGearRotateActionTag),
              1);
}
