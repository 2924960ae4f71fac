/*
 * Plays moves straight on a GameState, then through a controller, and compares the outcome with
 * the state left behind. A legal move changes board, tray, counters and random stream together,
 * while a refused one must leave them as they were. The state tests start from midGame, whose
 * fixed seed makes refills repeatable. The controller test puts a recording store underneath to
 * see how the effects of a move are grouped when they are saved.
 */
#include <memory>

#include "game/GameMove.h"
#include "game/GameStore.h"
#include "game/StoredKeys.h"
#include "unit/game/GameTestSupport.h"

namespace {

// Counts what reaches the store and in how many transactions.
class SpyStore : public GameStore {
  public:
    // An empty text for each key reads as no saved game, so a controller on this store starts a
    // new one.
    std::string getString(const std::string&) override { return ""; }
    int getInt(const std::string&, int defaultValue) override { return defaultValue; }
    // Keeps the whole Change, so the number of entries is the number of transactions and each
    // entry shows what was written together.
    void apply(const Change& change) override { changes.push_back(change); }

    std::vector<Change> changes;
};

// Row 1 holds a colour-3 chain of three, (3, 4) a lone super block; the tray a 2 x 2 corner
// (hole top-left), a 1 x 3 bar and a single.
GameState midGame() {
    GameState state;
    state.startNewGame();
    // The fixed board and tray must come after startNewGame, which would otherwise replace them.
    setBoard(state, {"......", "333...", "......", "....A.", "......", "......"});
    state.releasedShapes = {makeShape(2, 2, ".121"), makeShape(1, 3, "232"), makeShape(1, 1, "4")};
    state.touchBlockCounter = 1;
    // Seeded last among the fields, so the first draw of a test is the first draw of
    // RandomStream(5), whatever the new game used before.
    state.random = RandomStream(5);
    // The chains are worked out from the finished board; a tap is judged by them.
    state.getColorChains();
    return state;
}

}  // namespace

class MoveFunctionTest : public GameTest {};

TEST_F(MoveFunctionTest, IllegalMovesAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        GameMove move;
        int torches;
    };
    // The bar in slot 1 dropped at (0, 4) would need columns 4 to 6, one past the edge, and slot 3
    // is one past the tray. The torch count is part of the case because a super block is refused
    // with 0 and would be accepted with 1.
    const Case cases[] = {
        {"a drop hanging off the right edge", GameMove::drop(1, Point(0, 4)), 1},
        {"a drop onto blocks", GameMove::drop(2, Point(1, 1)), 1},
        {"a drop from a slot that is not there", GameMove::drop(3, Point(5, 5)), 1},
        {"a colour cycle of slot -1", GameMove::rotate(-1), 1},
        {"a tap on an empty cell", GameMove::tap(Point(4, 4)), 1},
        {"a tap off the board", GameMove::tap(Point(1, 6)), 1},
        {"a tap on a super block without a torch block", GameMove::tap(Point(3, 4)), 0},
        {"a robot from a plain block", GameMove::acceptRobot(Point(1, 0)), 1},
        {"a robot without a torch block", GameMove::acceptRobot(Point(3, 4)), 0},
        {"no move at all", GameMove::none(), 1},
    };
    for (const Case& c : cases) {
        GameState state = midGame();
        state.touchBlockCounter = c.torches;
        // A full copy taken after the torch count is set, so the comparisons below see changes
        // made by the move alone.
        const GameState before = state;
        const MoveOutcome outcome = state.playMove(c.move);
        EXPECT_EQ(outcome.kind, MoveOutcome::Kind::Rejected) << c.name;
        EXPECT_EQ(boardPicture(state), boardPicture(before)) << c.name;
        EXPECT_EQ(state.releasedShapes, before.releasedShapes) << c.name;
        EXPECT_EQ(state.stepCounter, before.stepCounter) << c.name;
        // Both streams should now give their first number. Had the refused move drawn even once,
        // the state's stream would be one step ahead. The check itself spends a draw, so it comes
        // last.
        EXPECT_EQ(state.random.randInt(0, 1 << 30), RandomStream(5).randInt(0, 1 << 30))
            << c.name << ": no draw was spent";
    }
}

// The corner lands at (4, 3): rows and columns differ in every placed cell.
TEST_F(MoveFunctionTest, ADropReportsItsCellsChainsRefillAndVerdict) {
    GameState state = midGame();
    const MoveOutcome outcome = state.playMove(GameMove::drop(0, Point(4, 3)));
    ASSERT_EQ(outcome.kind, MoveOutcome::Kind::Dropped);
    // The box is row ".1" over row "21". Its hole falls on (4, 3) and is not reported, which
    // leaves three placed cells in row order.
    const std::vector<std::pair<Point, BlockModel>> placed = {
        {Point(4, 4), BlockModel{1, false, false, 0}},
        {Point(5, 3), BlockModel{2, false, false, 0}},
        {Point(5, 4), BlockModel{1, false, false, 0}}};
    EXPECT_EQ(outcome.placed, placed);
    EXPECT_TRUE(outcome.joinedChains.empty()) << "two colour-1 blocks are no chain";
    // The game started at 0 points, so the sum paid and the score agree.
    EXPECT_EQ(outcome.pointsPaid, 3);
    EXPECT_EQ(state.score, 3);
    EXPECT_EQ(state.stepCounter, 1);
    EXPECT_EQ(outcome.slot, 0);
    // The outcome carries both shapes: shape is the refill now in the slot, dropped is the one
    // that left it.
    EXPECT_EQ(state.releasedShapes[0], outcome.shape);
    EXPECT_EQ(outcome.dropped, makeShape(2, 2, ".121"));
    EXPECT_FALSE(outcome.gameOver);
    EXPECT_EQ(state.colorChains.size(), 1u) << "the chain in row 1 still waits";
}

// A copy is a game of its own: the same moves on the original and on the copy deal the same
// shapes and robots, and the original is not touched by the copy's moves.
TEST_F(MoveFunctionTest, ACopyPlaysOnExactlyAsTheOriginal) {
    GameState original = midGame();
    GameState copy = original;
    // The single in slot 2 is dropped first, so the second drop from that slot plays whatever
    // refill was drawn. It may fit or not; both games must agree either way.
    const std::vector<GameMove> moves = {
        GameMove::tap(Point(1, 1)), GameMove::acceptRobot(Point(3, 4)),
        GameMove::drop(2, Point(0, 0)), GameMove::drop(2, Point(5, 0)), GameMove::rotate(1)};
    // The copy plays first, so a state shared with the original would show in the original's step
    // counter below.
    for (const GameMove& move : moves) {
        copy.playMove(move);
    }
    EXPECT_EQ(original.stepCounter, 0);
    for (const GameMove& move : moves) {
        original.playMove(move);
    }
    EXPECT_EQ(boardPicture(copy), boardPicture(original));
    EXPECT_EQ(copy.releasedShapes, original.releasedShapes);
    EXPECT_EQ(copy.releasedRobots, original.releasedRobots);
    // One robot on the list proves that the accepted robot was really built, and that the two
    // games are not equal merely because moves were refused.
    EXPECT_EQ(copy.releasedRobots.size(), 1u);
    EXPECT_EQ(copy.score, original.score);
}

// The saved game and the robot's unlock go to the store together, once per move; a move that
// changes nothing writes nothing.
TEST_F(MoveFunctionTest, EachMoveStoresItsEffectsInOneTransaction) {
    auto spy = std::make_shared<SpyStore>();
    engine::RefPtr<GamePlayController> controller(GamePlayController::create(spy));
    // The two super blocks touch and form one super chain of two.
    setBoard(*controller, {"AB....", "......", "......", "......", "......", "......"});
    controller->setTouchBlockCounter(1);
    controller->getColorChains();

    EXPECT_EQ(controller->playMove(GameMove::tap(Point(0, 0))).kind,
              MoveOutcome::Kind::RobotOffered);
    EXPECT_EQ(controller->playMove(GameMove::denyRobot()).kind, MoveOutcome::Kind::RobotDenied);
    // Neither creating the controller, nor offering, nor denying a robot has written anything.
    EXPECT_TRUE(spy->changes.empty());

    const MoveOutcome built = controller->playMove(GameMove::acceptRobot(Point(0, 1)));
    ASSERT_EQ(built.kind, MoveOutcome::Kind::RobotBuilt);
    ASSERT_EQ(spy->changes.size(), 1u);
    const GameStore::Change& change = spy->changes.front();
    // The four texts are the board and the three tray slots.
    ASSERT_EQ(change.strings.size(), 4u);
    EXPECT_EQ(change.strings[0].first, StoredKeys::kSavedBoard);
    // rfind from position 0 finds the text only at the very start. The counters read one day and
    // no torch block: the offer and the denial cost nothing, the building cost one of each.
    EXPECT_EQ(change.strings[0].second.rfind(std::to_string(controller->getScore()) + ",1,0\n", 0),
              0u);
    EXPECT_EQ(
        change.flagsSet,
        (std::vector<std::string>{StoredKeys::robotUnlocked(built.robotType, built.robotVariant)}));
    EXPECT_EQ(built.robotType, 1);

    // A colour cycle is saved as a change of its own, and must not repeat the unlock flag of the
    // robot built before.
    controller->playMove(GameMove::rotate(2));
    ASSERT_EQ(spy->changes.size(), 2u);
    EXPECT_TRUE(spy->changes.back().flagsSet.empty());
}
