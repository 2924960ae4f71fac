/*
 * Lets both planner strategies choose moves and checks each choice against the controller's own
 * rules before playing it. Small fixed boards leave one kind of move or none, so the expected
 * answer is known in advance. Whole seeded games then check after each move that days, score,
 * torch blocks, robots and tray changed by exactly what the move should cost or pay, and at the
 * end that saving and finishing agree. The last tests pin the colour cycle and one choice of the
 * greedy strategy.
 */
#include <string>
#include <vector>

#include "app/PersistentStoreHelper.h"
#include "game/MovePlanner.h"
#include "unit/game/GameTestSupport.h"

namespace {

using Kind = GameMove::Kind;
using Strategy = MovePlanner::Strategy;

// A move is legal when the screen would act on it as planned.
::testing::AssertionResult isLegal(const GamePlayController& controller, const GameMove& move) {
    const std::vector<ShapeModel> tray = controller.getReleasedShapes();
    switch (move.kind) {
        case Kind::Drop:
            // The slot range is tested first, because the tray is indexed in the same condition.
            if (move.slot >= 0 && move.slot < 3 &&
                controller.checkIfShapeCanBePlaced(tray[static_cast<std::size_t>(move.slot)],
                                                   move.cell)) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << "drop of slot " << move.slot << " at ("
                                                 << move.cell.x << ", " << move.cell.y << ")";
        case Kind::Tap:
            // A tappable cell with a super block would bring a robot offer instead of a merge, so
            // it does not count as a legal tap here.
            if (controller.checkIfPosCanBeTapped(move.cell) &&
                !controller.isSuperBlock(move.cell)) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure()
                   << "merge at (" << move.cell.x << ", " << move.cell.y << ")";
        case Kind::AcceptRobot:
            if (controller.checkIfPosCanBeTapped(move.cell) && controller.isSuperBlock(move.cell)) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure()
                   << "robot at (" << move.cell.x << ", " << move.cell.y << ")";
        case Kind::Rotate:
            // A cycle that gives back the same shape, as with a single or a bar of one colour,
            // counts as illegal: it would be a move without effect.
            if (move.slot >= 0 && move.slot < 3 &&
                GameState::rotatedColors(tray[static_cast<std::size_t>(move.slot)]) !=
                    tray[static_cast<std::size_t>(move.slot)]) {
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << "colour cycle of slot " << move.slot;
        // These kinds name no cell or slot to check. A caller that expects a real move must
        // therefore test for None itself.
        case Kind::DenyRobot:
        case Kind::None:
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "unknown kind";
}

// A full board without two touching plain blocks of one colour: nothing to merge, no room.
const std::vector<std::string> kFullBoard = {"123412", "341234", "123412",
                                             "341234", "123412", "341234"};

}  // namespace

class MovePlannerTest : public GameTest {};

TEST_F(MovePlannerTest, SmallBoardsGetTheOnlyMoveThereIsOrNone) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int torches;
        std::vector<ShapeModel> tray;
        Kind expected;
    };
    // A single fits any free cell, so it is in the tray of a full-board case to show that there is
    // no room at all.
    const ShapeModel single = makeShape(1, 1, "2");
    const ShapeModel bar = makeShape(1, 2, "12");
    const ShapeModel upright = makeShape(2, 1, "34");
    // Torch count and tray are chosen to rule out the other moves. With row 1 as "3412.4", the
    // free cell takes neither the bar nor the upright bar, so the single in slot 2 is the one
    // shape that can go there.
    const std::vector<Case> cases = {
        {"only a merge: a chain of three on a full board",
         {"111412", "341234", "123412", "341234", "123412", "341234"},
         0,
         {single, bar, upright},
         Kind::Tap},
        {"only a robot: a super chain, a torch block, no room",
         {"AB3412", "CD1234", "123412", "341234", "123412", "341234"},
         1,
         {single, bar, upright},
         Kind::AcceptRobot},
        {"nothing: full board, no chain, no super block",
         kFullBoard,
         2,
         {single, bar, upright},
         Kind::None},
        {"nothing: torch blocks but no super block to use them on",
         kFullBoard,
         3,
         {single, bar, upright},
         Kind::None},
        {"nothing: a super block but no torch block",
         {"A23412", "341234", "123412", "341234", "123412", "341234"},
         0,
         {single, bar, upright},
         Kind::None},
        {"only a drop: one free cell in row 1, column 4, for the single",
         {"123412", "3412.4", "123412", "341234", "123412", "341234"},
         0,
         {bar, upright, single},
         Kind::Drop},
        {"only a drop of the upright bar: a 2 x 1 hole in column 5",
         {"12341.", "34123.", "123412", "341234", "123412", "341234"},
         0,
         {bar, upright, bar},
         Kind::Drop},
    };
    for (const Case& c : cases) {
        // Where one kind of move is left, both strategies must come to the same answer.
        for (Strategy strategy : {Strategy::Random, Strategy::Greedy}) {
            SCOPED_TRACE(std::string(c.name) + " / " + MovePlanner::nameOf(strategy));
            engine::RefPtr<GamePlayController> controller = newController();
            setBoard(*controller, c.board);
            controller->setTouchBlockCounter(c.torches);
            for (int slot = 0; slot < 3; ++slot) {
                controller->replaceReleasedShape(c.tray[static_cast<std::size_t>(slot)], slot);
            }
            // The board was set by hand, so its chains are worked out before the planner looks for
            // merges and robots.
            controller->getColorChains();

            // A new planner is made for each question, so its answer rests on the controller's
            // state and not on earlier moves.
            GameMove move = MovePlanner(strategy).nextMove(*controller);
            // The greedy player may cycle a shape's colours first; that never changes what fits.
            for (int cycles = 0; move.kind == Kind::Rotate && cycles < 3; ++cycles) {
                ASSERT_TRUE(isLegal(*controller, move));
                controller->playMove(move);
                move = MovePlanner(strategy).nextMove(*controller);
            }
            // If the planner were still cycling after three rounds, the kind would be Rotate and
            // this check would fail, so the loop needs no check of its own.
            EXPECT_EQ(move.kind, c.expected);
            EXPECT_TRUE(isLegal(*controller, move));
            // Finding no move and the game being over must be the same thing, in both directions.
            EXPECT_EQ(move.kind == Kind::None, controller->isGameOver());
        }
    }
}

TEST_F(MovePlannerTest, WholeSeededGamesOnlyEverPlayLegalMovesAndKeepTheCounters) {
    for (Strategy strategy : {Strategy::Random, Strategy::Greedy}) {
        for (std::uint32_t seed : {3u, 4u, 5u}) {
            SCOPED_TRACE(std::string(MovePlanner::nameOf(strategy)) + " seed " +
                         std::to_string(seed));
            // Seed and wipe come before the controller is created. Otherwise it would start before
            // the seed is set, or read the save of another game.
            Utils::seedRandom(seed);
            GamePlayController::swipeGameProgress();
            engine::RefPtr<GamePlayController> controller = newController();
            MovePlanner planner(strategy);
            int cyclesInARow = 0;
            // The limit keeps a game that does not end from hanging the test; the isGameOver check
            // after the loop then reports it.
            for (int count = 0; count < 20000 && !controller->isGameOver(); ++count) {
                const GameMove move = planner.nextMove(*controller);
                ASSERT_NE(move.kind, Kind::None) << "no move, yet the game is not over";
                ASSERT_TRUE(isLegal(*controller, move));
                // Any other move ends the run. Two cycles show every arrangement of a bar of
                // three, 123, 312 and 231; a third would bring back 123.
                cyclesInARow = move.kind == Kind::Rotate ? cyclesInARow + 1 : 0;
                ASSERT_LE(cyclesInARow, 2) << "colour cycles go round in circles";

                // The counters are read before the move, since playMove changes the controller in
                // place.
                const int score = controller->getScore();
                const int day = controller->getStepCounter();
                const int torches = controller->getTouchBlockCounter();
                const std::size_t robots = controller->getReleasedRobots().size();
                const MoveOutcome outcome = controller->playMove(move);

                // A colour cycle is free; a drop, a merge or a robot takes one day.
                const int days = move.kind == Kind::Rotate ? 0 : 1;
                ASSERT_EQ(controller->getStepCounter(), day + days);
                // Day 99 becoming day 100 gives true. A colour cycle on day 99 does not, because
                // no day passes.
                ASSERT_EQ(outcome.hundredthDay, days == 1 && (day + 1) % 100 == 0);
                // The torch count is the sum of separate effects: one more on each hundredth day,
                // one more for a merge of 12 or longer, one less for a robot. A merge of 12 that
                // ends day 99 therefore gives two.
                int torchChange = outcome.hundredthDay ? 1 : 0;
                int scoreChange = 0;
                if (move.kind == Kind::Drop) {
                    scoreChange = GamePlayController::kPointsPerDrop;
                } else if (move.kind == Kind::Tap) {
                    ASSERT_GE(outcome.chainSize(), 3);
                    ASSERT_EQ(outcome.longChainBonus, outcome.chainSize() >= 12);
                    torchChange += outcome.longChainBonus ? 1 : 0;
                } else if (move.kind == Kind::AcceptRobot) {
                    // A super chain whose size is not in the score table pays nothing, so a
                    // missing entry counts as 0 and not as a failure.
                    const auto entry = controller->scoreMap.find(outcome.chainSize());
                    scoreChange = entry == controller->scoreMap.end() ? 0 : entry->second;
                    torchChange -= 1;
                    ASSERT_EQ(outcome.robotType,
                              GamePlayController::robotTypeForChainSize(outcome.chainSize()));
                }
                ASSERT_EQ(controller->getScore(), score + scoreChange);
                ASSERT_EQ(controller->getTouchBlockCounter(), torches + torchChange);
                // Building a robot needs a torch block in hand, so the count cannot fall below
                // zero.
                ASSERT_GE(controller->getTouchBlockCounter(), 0);
                ASSERT_EQ(controller->getReleasedRobots().size(),
                          robots + (move.kind == Kind::AcceptRobot ? 1 : 0));
                // A used slot is refilled within the same move, so the tray is full whenever a
                // move is asked for.
                ASSERT_EQ(controller->getReleasedShapes().size(), 3u);
            }
            // Tells a finished game from one that was stopped by the move limit.
            ASSERT_TRUE(controller->isGameOver());
            EXPECT_EQ(planner.nextMove(*controller).kind, Kind::None);

            // The game was saved after its last move, as the screen saves it.
            const std::string saved = PersistentStoreHelper::getString("key_saved_board_data", "");
            EXPECT_EQ(saved.rfind(std::to_string(controller->getScore()) + "," +
                                      std::to_string(controller->getStepCounter()) + ",",
                                  0),
                      0u)
                << saved;
            AppController::getInstance()->finishGame(controller->getScore(),
                                                     controller->getStepCounter());
            // Finishing a game clears its saved board, so the next start cannot resume it.
            EXPECT_EQ(PersistentStoreHelper::getString("key_saved_board_data", ""), "");
            // The ranking was emptied after the former round, so this game's score is the sole
            // candidate for first place.
            EXPECT_EQ(AppController::getInstance()->getRankedScores().front().score,
                      controller->getScore());
            // The list is kept both in memory and in the store. Both are cleared, or a higher
            // score from this round would stand first in the next one.
            AppController::getInstance()->rankedScores.clear();
            PersistentStoreHelper::deleteValueForKey("key_ranked_scores");
        }
    }
}

TEST_F(MovePlannerTest, ColourCyclesFollowTheSerpentinePathOfTheBox) {
    struct Case {
        const char* name;
        ShapeModel shape;
        ShapeModel cycled;
    };
    // The path runs along the first row to the right and back along the second, skipping holes;
    // the last colour moves to the front. For ".123" the path reads 1, 3, 2 and becomes 2, 1, 3.
    // Written back on the same cells, that gives ".231".
    const std::vector<Case> cases = {
        {"bar of three a b c becomes c a b", makeShape(1, 3, "123"), makeShape(1, 3, "312")},
        {"upright bar of two swaps", makeShape(2, 1, "14"), makeShape(2, 1, "41")},
        // Path: top-right, bottom-right, bottom-left; x y z there become z x y.
        {"corner with the hole top-left", makeShape(2, 2, ".123"), makeShape(2, 2, ".231")},
        // Path: top-left, top-right, bottom-right.
        {"corner with the hole bottom-left", makeShape(2, 2, "12.3"), makeShape(2, 2, "31.2")},
        {"a single stays", makeShape(1, 1, "4"), makeShape(1, 1, "4")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameState::rotatedColors(c.shape), c.cycled) << c.name;
    }

    // The same cycle is now played as a move, which must also reach the tray and the store while
    // the day stays.
    engine::RefPtr<GamePlayController> controller = newController();
    controller->replaceReleasedShape(makeShape(1, 3, "123"), 1);
    const int day = controller->getStepCounter();
    controller->playMove(GameMove::rotate(1));
    EXPECT_EQ(controller->getReleasedShapes()[1], makeShape(1, 3, "312"));
    EXPECT_EQ(controller->getStepCounter(), day);
    EXPECT_NE(PersistentStoreHelper::getString("key_placing_shape_at_1", "").find("3_0"),
              std::string::npos);
}

TEST_F(MovePlannerTest, GreedyMergesNextToTheSuperChainAndKeepsItWhole) {
    // A colour-2 chain of three along row 2 whose left end touches a super chain of two;
    // merging at (2, 1) joins it, anywhere else would leave two super chains.
    engine::RefPtr<GamePlayController> controller = newController();
    // The super chain is (1, 0) and (1, 1), and the colour-2 cell (2, 1) lies directly below its
    // right end.
    setBoard(*controller, {"......", "AB....", ".222..", "......", "......", "......"});
    controller->getColorChains();
    const GameMove move = MovePlanner(Strategy::Greedy).nextMove(*controller);
    ASSERT_EQ(move.kind, Kind::Tap);
    controller->playMove(move);
    EXPECT_EQ(controller->getSuperChains().size(), 1u);
    // The three are the two old super blocks and the one that the merge leaves on the tapped cell.
    EXPECT_EQ(controller->getSuperChains().begin()->size(), 3u);
}
