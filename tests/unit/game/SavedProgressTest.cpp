/*
 * Saves games, changes the stored text and checks what the next controller makes of it. A save is
 * four texts, one for the board with counters and robots and one for each tray slot, and they
 * count only together. If any of them is missing or holds something the game could not have
 * written, a new game starts. The fixture supplies a filled game to store and a check for a fresh
 * one. The last test kills a process in the middle of a save to show that the four texts change
 * together or not at all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <limits>

#include "app/PersistentStoreHelper.h"
#include "unit/engine/platform/KillPoint.h"
#include "unit/game/GameTestSupport.h"

namespace {

constexpr const char* kBoardKey = "key_saved_board_data";
const char* const kSlotKeys[] = {"key_placing_shape_at_0", "key_placing_shape_at_1",
                                 "key_placing_shape_at_2"};

// A hole has colour code 0, so it keeps its place in the list.
std::vector<int> colours(const ShapeModel& shape) {
    std::vector<int> result;
    for (const BlockModel& block : shape.blocks) {
        result.push_back(block.colorCode);
    }
    return result;
}

class SavedProgress : public GameTest {
  protected:
    // A game in progress with something in every part of the saved text.
    engine::RefPtr<GamePlayController> storedGame() {
        auto controller = newController();
        // Holds plain and super blocks and touches the first and last rows, so that a shifted or
        // swapped row would show.
        setBoard(*controller, {"1.C", "", "", "", "...4", "B....2"});
        controller->setScore(1234);
        controller->setStepCounter(77);
        controller->setTouchBlockCounter(3);
        controller->releasedRobots = {"2_5", "1_1"};
        // One flat, one square and one upright box, the square one with a hole, so each slot
        // differs in rows, columns or blocks.
        controller->releasedShapes = {makeShape(1, 2, "12"), makeShape(2, 2, ".343"),
                                      makeShape(3, 1, "242")};
        controller->storeGameProgress();
        return controller;
    }

    void expectNewGame(const GamePlayController& controller, const std::string& name) {
        EXPECT_EQ(controller.getScore(), 0) << name;
        EXPECT_EQ(controller.getStepCounter(), 0) << name;
        // A new game starts with two torch blocks, not with none.
        EXPECT_EQ(controller.getTouchBlockCounter(), 2) << name;
        EXPECT_EQ(controller.boardColors, std::vector<int>(36, 0)) << name;
        EXPECT_EQ(controller.superFlags, std::vector<bool>(36, false)) << name;
        EXPECT_TRUE(controller.releasedRobots.empty()) << name;
        // A failed ASSERT leaves just this helper, not the calling test; it guards the loop below.
        ASSERT_EQ(controller.releasedShapes.size(), 3u) << name;
        for (const ShapeModel& shape : controller.releasedShapes) {
            EXPECT_LE(shape.rows * shape.columns, 4) << name;
            // Holes are blocks too, so the list is as long as the box is large.
            EXPECT_EQ(shape.blocks.size(), static_cast<std::size_t>(shape.rows * shape.columns))
                << name;
        }
    }
};

TEST_F(SavedProgress, WithNothingSavedANewGameStarts) {
    auto controller = newController();
    expectNewGame(*controller, "fresh install");
    EXPECT_TRUE(controller->colorChains.empty());
    // The score table does not depend on a saved game and must be there from the first start.
    EXPECT_FALSE(controller->scoreMap.empty()) << "the shipped score table is read";
}

TEST_F(SavedProgress, BoardTextHasCountersSixRowsAndRobots) {
    auto controller = newController();
    // The super block C is colour 3 and is written as 3_1; the plain block in the last row becomes
    // 1_0. Cells carry no centre part.
    setBoard(*controller, {"..C", "", "", "", "", "1"});
    controller->setScore(27);
    controller->setStepCounter(9);
    controller->setTouchBlockCounter(2);
    controller->releasedRobots = {"1_4"};
    controller->storeGameProgress();
    EXPECT_EQ(PersistentStoreHelper::getString(kBoardKey, ""),
              "27,9,2\n"
              "0_0,0_0,3_1,0_0,0_0,0_0\n"
              "0_0,0_0,0_0,0_0,0_0,0_0\n"
              "0_0,0_0,0_0,0_0,0_0,0_0\n"
              "0_0,0_0,0_0,0_0,0_0,0_0\n"
              "0_0,0_0,0_0,0_0,0_0,0_0\n"
              "1_0,0_0,0_0,0_0,0_0,0_0\n"
              "1_4\n");
    for (int slot = 0; slot < 3; ++slot) {
        // The slot text is the shape's own text, nothing added.
        EXPECT_EQ(PersistentStoreHelper::getString(kSlotKeys[slot], ""),
                  controller->releasedShapes[slot].csvString());
    }
}

TEST_F(SavedProgress, StoreThenRestoreGivesTheSameGameWithTodaysCentreParts) {
    auto stored = storedGame();
    // The choice is made after the save, so a centre part of 2 in the restored tray cannot come
    // from the stored text. Colour 4 occurs in slots 1 and 2.
    AppController::getInstance()->selectColorAndCenterPart(4, 2);
    restart();
    auto restored = newController();
    EXPECT_EQ(restored->getScore(), 1234);
    EXPECT_EQ(restored->getStepCounter(), 77);
    EXPECT_EQ(restored->getTouchBlockCounter(), 3);
    EXPECT_EQ(boardPicture(*restored), boardPicture(*stored));
    EXPECT_EQ(restored->getReleasedRobots(), (std::vector<std::string>{"2_5", "1_1"}));
    ASSERT_EQ(restored->releasedShapes.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        const ShapeModel& shape = restored->releasedShapes[slot];
        EXPECT_EQ(shape.rows, stored->releasedShapes[slot].rows);
        EXPECT_EQ(shape.columns, stored->releasedShapes[slot].columns);
        EXPECT_EQ(colours(shape), colours(stored->releasedShapes[slot]));
        for (const BlockModel& block : shape.blocks) {
            // Blocks of the other colours, and holes, keep part 0.
            EXPECT_EQ(block.centerPart, block.colorCode == 4 ? 2 : 0);
            EXPECT_FALSE(block.isTorch);
        }
    }
    EXPECT_EQ(colours(restored->releasedShapes[1]), (std::vector<int>{0, 3, 4, 3}))
        << "the hole stays a hole";
}

// Each counter stops at the largest int instead of overflowing, which would be undefined behaviour
// in C++ and could turn a score negative.
TEST_F(SavedProgress, CountersAtTheirLimitsStayThere) {
    auto controller = newController();
    const int most = std::numeric_limits<int>::max();
    // One below the limit, so adding 5 has to be cut to 1.
    controller->setScore(most - 1);
    controller->increaseScoreByValue(5);
    EXPECT_EQ(controller->getScore(), most);
    // Gives a chain of three a known price, so that the second way of adding points is also tried
    // at the limit.
    controller->scoreMap[3] = 100;
    controller->increaseScoreByChainCount(3);
    EXPECT_EQ(controller->getScore(), most);
    controller->setStepCounter(most);
    // At the limit the day does not move and the call answers false.
    EXPECT_FALSE(controller->increaseStepCounter());
    EXPECT_EQ(controller->getStepCounter(), most);
    controller->setTouchBlockCounter(most);
    controller->torchBlocksCounterChange(1);
    EXPECT_EQ(controller->getTouchBlockCounter(), most);
    // A count at the limit is not stuck there; it can still be spent.
    controller->torchBlocksCounterChange(-1);
    EXPECT_EQ(controller->getTouchBlockCounter(), most - 1);
}

TEST_F(SavedProgress, ChainsAreReadyForTheFirstTapAfterARestore) {
    auto controller = newController();
    setBoard(*controller, {"111"});
    controller->storeGameProgress();
    auto restored = newController();
    // The test does not ask for the chains itself, so the tap is possible only because restoring
    // has worked them out.
    EXPECT_TRUE(restored->checkIfPosCanBeTapped({0, 1}));
}

TEST_F(SavedProgress, AllRobotsOfTheEighthLineAreRead) {
    auto controller = newController();
    // Nine robots with 1_3 twice: both the order and the duplicate must survive, so the list
    // cannot be read into a set.
    controller->releasedRobots = {"1_1", "1_7", "2_1", "2_6", "3_1", "3_6", "4_1", "1_3", "1_3"};
    controller->storeGameProgress();
    EXPECT_EQ(newController()->getReleasedRobots(), controller->releasedRobots);
}

TEST_F(SavedProgress, SwipingDeletesTheSavedGame) {
    storedGame();
    GamePlayController::swipeGameProgress();
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // contains tells a deleted key from one that holds an empty text, which getString would not.
    EXPECT_FALSE(store.contains(kBoardKey));
    for (const char* key : kSlotKeys) {
        EXPECT_FALSE(store.contains(key));
    }
    expectNewGame(*newController(), "after swipe");
}

// Works on its own copy and gives the text back unchanged when the part is not found. The test
// below relies on that to notice an edit that missed.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(SavedProgress, TheLargestCountersAGameReachesAreRestored) {
    storedGame();
    std::string board = PersistentStoreHelper::getString(kBoardKey, "");
    // The torch count is the most that these days can pay: 2 at the start, 10000000 / 100 = 100000
    // for the hundredth days and one long merge on each of 10000000 days, together 10100002. One
    // more would be refused.
    PersistentStoreHelper::storeString(
        kBoardKey, replaceFirst(board, "1234,77,3", "1000000000,10000000,10100002"));
    auto restored = newController();
    EXPECT_EQ(restored->getScore(), 1000000000);
    EXPECT_EQ(restored->getStepCounter(), 10000000);
    EXPECT_EQ(restored->getTouchBlockCounter(), 10100002);
}

TEST_F(SavedProgress, AnythingTheGameDidNotWriteStartsANewGame) {
    using Edit = std::function<void(std::string & board, std::string slots[3])>;
    // Each edit starts from a valid save. For the torch limit, 77 days pay at most 2 + 0 + 77 =
    // 79, so 80 is refused. Counters have rules together as well: 1234 points on day 0 are
    // impossible although each number alone is fine.
    struct Case {
        const char* name;
        Edit edit;
    } cases[] = {
        {"cell without an underscore",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,", "1,"); }},
        {"a board line missing",
         [](std::string& b, std::string*) {
             // Takes out the first empty row, which leaves five board lines before the robots.
             b = replaceFirst(b, "0_0,0_0,0_0,0_0,0_0,0_0\n", "");
         }},
        {"a cell missing",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,0_0,", "1_0,"); }},
        {"a cell too many",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,", "1_0,0_0,"); }},
        {"non-numeric counter",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234", "12x4"); }},
        {"counter out of range",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234", "99999999999"); }},
        {"two counters", [](std::string& b, std::string*) { b = replaceFirst(b, "1234,", ""); }},
        {"counters at the int limit",
         [](std::string& b, std::string*) {
             // The numbers fit an int but lie beyond what a game can reach, so a check for
             // overflow alone would let them pass.
             b = replaceFirst(b, "1234,77,3", "2147483647,2147483647,2147483647");
         }},
        {"negative score",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "-1,77,3"); }},
        {"negative days",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "1234,-77,3"); }},
        {"negative torch blocks",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "1234,77,-3"); }},
        {"more torch blocks than 77 days pay",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "1234,77,80"); }},
        {"points before the first day",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "1234,0,2"); }},
        {"more days than a game lasts",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1234,77,3", "1234,10000001,3"); }},
        {"unknown colour",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,", "7_0,"); }},
        {"super flag on an empty cell",
         [](std::string& b, std::string*) { b = replaceFirst(b, "0_0,", "0_1,"); }},
        {"flag other than 0 or 1",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,", "1_2,"); }},
        {"trailing underscore",
         [](std::string& b, std::string*) { b = replaceFirst(b, "1_0,", "1_0_,"); }},
        {"carriage returns",
         [](std::string& b, std::string*) { b = replaceFirst(b, "\n", "\r\n"); }},
        {"no final line feed", [](std::string& b, std::string*) { b.pop_back(); }},
        {"robot the plant cannot build",
         [](std::string& b, std::string*) { b = replaceFirst(b, "2_5", "4_2"); }},
        {"robot key with a leading zero",
         [](std::string& b, std::string*) { b = replaceFirst(b, "2_5", "2_05"); }},
        {"board only", [](std::string&, std::string* s) { s[0] = s[1] = s[2] = ""; }},
        {"slots only", [](std::string& b, std::string*) { b = ""; }},
        {"slot missing between present ones", [](std::string&, std::string* s) { s[1] = ""; }},
        {"absurd box", [](std::string&, std::string* s) { s[0] = "100000000,100000000\n1_0_0\n"; }},
        {"box larger than the board",
         [](std::string&, std::string* s) {
             // Seven well-formed rows, one more than the board has; only the size can be the
             // reason to refuse it.
             s[0] = "7,1\n1_0_0\n1_0_0\n1_0_0\n1_0_0\n1_0_0\n1_0_0\n1_0_0\n";
         }},
        {"box of no rows", [](std::string&, std::string* s) { s[0] = "0,2\n"; }},
        {"box of holes only", [](std::string&, std::string* s) { s[0] = "1,2\n0_0_0,0_0_0\n"; }},
        {"box with fewer lines than rows",
         [](std::string&, std::string* s) { s[2] = "3,1\n2_0_0\n4_0_0\n"; }},
        {"block without a centre part",
         [](std::string&, std::string* s) { s[0] = "1,2\n1_0,2_0_0\n"; }},
        {"negative rows", [](std::string&, std::string* s) { s[0] = "-1,2\n1_0_0,2_0_0\n"; }},
    };
    for (const Case& c : cases) {
        // Stored anew for each case, because the former case left its damaged texts in the store.
        storedGame();
        std::string board = PersistentStoreHelper::getString(kBoardKey, "");
        std::string slots[3];
        for (int i = 0; i < 3; ++i) {
            slots[i] = PersistentStoreHelper::getString(kSlotKeys[i], "");
        }
        std::string before = board + slots[0] + slots[1] + slots[2];
        c.edit(board, slots);
        // An edit that finds nothing would leave a valid save and test nothing, so it is caught
        // here with the name of the case.
        ASSERT_NE(board + slots[0] + slots[1] + slots[2], before) << c.name << ": edit missed";
        PersistentStoreHelper::storeString(kBoardKey, board);
        for (int i = 0; i < 3; ++i) {
            PersistentStoreHelper::storeString(kSlotKeys[i], slots[i]);
        }
        // Nothing of the old game may be kept: a fault in one tray slot also resets the score,
        // board and robots.
        expectNewGame(*newController(), c.name);
    }
}

}  // namespace

namespace {

// The child saves a changed game and is killed after the second of the four writes; the next
// start must see the old game whole, never the new board with the old tray.
TEST_F(SavedProgress, ASaveCutShortByAKillLeavesTheFormerGameWhole) {
    storedGame();
    // Read through a restored controller, so the tray is compared later in the form a restart
    // gives it.
    std::vector<ShapeModel> tray = newController()->getReleasedShapes();
    // The store is closed before the fork, so the child opens its own instead of inheriting one
    // that is in use.
    engine::SettingsStore::resetShared();

    KillPoint point;
    // Opened before the fork, so that parent and child hold the same kill point.
    ASSERT_TRUE(point.open());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::SettingsStore& store = engine::SettingsStore::openSharedAt(dataDir.path());
        // Created without a store of its own, so it uses the shared one opened on the line above.
        engine::RefPtr<GamePlayController> controller(GamePlayController::create());
        setBoard(*controller, {"444444"});
        // Score, board and tray all differ from the stored game, so a mixture of old and new would
        // show in one of the checks below.
        controller->setScore(99999);
        controller->releasedShapes = {makeShape(1, 1, "1"), makeShape(1, 1, "2"),
                                      makeShape(1, 1, "3")};
        int writes = 0;
        // Called for the writes of the save below. At the second one the child reports and is
        // killed, with part of the new game written and the rest still missing.
        store.setWriteObserver([&](std::string_view) {
            if (++writes == 2) {
                point.reached();
            }
        });
        controller->storeGameProgress();
        // Reached only if the kill did not come. _exit ends the child at once, without running the
        // exit handlers or remaining tests it inherited from the parent.
        _exit(3);
    }
    const KillPoint::Outcome outcome = point.killWhenReached(child);
    // Both are needed: the child must have got as far as the second write, and must have died from
    // the signal and not by its own exit.
    ASSERT_TRUE(outcome.reported);
    ASSERT_TRUE(outcome.killedBySignal);

    // Opened again from the same directory, as a new start would find it after the kill.
    engine::SettingsStore::openSharedAt(dataDir.path());
    auto restored = newController();
    EXPECT_EQ(restored->getScore(), 1234);
    // The old first row with its super block; the unfinished save would have shown six blocks of
    // colour 4.
    EXPECT_EQ(boardPicture(*restored)[0], "1.C...");
    EXPECT_EQ(restored->getReleasedShapes(), tray);
}

}  // namespace
