/*
 * Checks which tutorial hint comes up after a given history of moves, super blocks and robots, and
 * what is left in the persistent store afterwards. The table test writes starting counters to the
 * store, creates a controller that picks them up, and feeds it a short script of events and
 * questions. A question does more than read: it can move the tutorial on, so the order of events
 * and questions decides the hints. The store is the one link between two controllers, which is how
 * resuming and finishing are tested.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/PersistentStoreHelper.h"
#include "app/TutorialController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "unit/app/FreshStore.h"

namespace {

// Counters a controller starts from. All default to zero, so `{}` in a table row stands for a
// fresh install, and a filled row lists them in this order: {3, 1, 5, 5, 0} is step 3, one super
// block, five moves, milestone 5, no robots.
struct Stored {
    int step = 0;
    int superBlocks = 0;
    int moves = 0;
    int milestone = 0;
    int robots = 0;
};

// Writes all five keys, zeros included, so that nothing a previous row's questions stored can leak
// into the next row.
void store(const Stored& s) {
    PersistentStoreHelper::storeInt("in_game_tutorial_step", s.step);
    PersistentStoreHelper::storeInt("super_block_apear_counter", s.superBlocks);
    PersistentStoreHelper::storeInt("drag_move_counter", s.moves);
    PersistentStoreHelper::storeInt("prev_drag_move_milestone", s.milestone);
    PersistentStoreHelper::storeInt("robot_release_counter", s.robots);
}

// Plays a script on a controller made from the stored state: m = a move, s = a super block,
// r = a robot, ? = a question. Answers the hint shown by each question (0 for none), in order.
std::vector<int> play(const std::string& script) {
    engine::RefPtr<TutorialController> tutorial(TutorialController::create());
    std::vector<int> shown;
    for (char c : script) {
        switch (c) {
            case 'm':
                tutorial->userDidMoveNewStep();
                break;
            case 's':
                tutorial->newSuperBlockDidAppear();
                break;
            case 'r':
                tutorial->newRobotDidRelease();
                break;
            case '?':
                // The question has to come before step(): asking may advance the step, and the
                // hint is the step after that advance. A fresh controller asked once therefore
                // gives 1, although its stored step was 0.
                shown.push_back(tutorial->tutorialShouldShow() ? tutorial->step() : 0);
                break;
            default:
                // Blanks in a script end up here, so they separate letters for the reader and have
                // no effect.
                break;
        }
    }
    return shown;
}

std::string describe(const std::vector<int>& hints) {
    std::ostringstream out;
    for (int h : hints) {
        out << h << ' ';
    }
    return out.str();
}

class TutorialControllerTest : public FreshStore {
  protected:
    // The pool is drained before the base class tears down, so objects released late still go
    // while the fixture's store is in place.
    void TearDown() override {
        engine::AutoreleasePool::shared().drain();
        FreshStore::TearDown();
    }
};

TEST_F(TutorialControllerTest, HintsFollowTheStepTable) {
    struct Row {
        const char* name;
        Stored start;
        const char* script;
        std::vector<int> hints;
    };
    // Super blocks are counted over the whole history, not per question: "? s ? m ? m ? sss ?"
    // reaches 1 + 3 = 4 at the last question and gives hint 5, and a start with three stored needs
    // one more. The robot rows depend on the count as well: "r" gives hint 6, while "rr" passes it
    // by and gives 0.
    const std::vector<Row> rows = {
        {"fresh install shows hint 1, then waits", {}, "? m ?", {1, 0}},
        {"one super block gives hint 2, then one move each for 3 and 4",
         {},
         "? m s ? m ? m ? m ?",
         {1, 2, 3, 4, 0}},
        {"two super blocks in one move skip hint 2", {}, "? m ss ? m ? ss ?", {1, 0, 0, 5}},
        {"hint 5 needs exactly four super blocks at a question",
         {},
         "? s ? m ? m ? sss ?",
         {1, 2, 3, 4, 5}},
        {"one robot from step 1 jumps to hint 6", {}, "? r ?", {1, 6}},
        {"a robot after hint 5 gives hint 6", {}, "? ssss ? r ?", {1, 5, 6}},
        {"two robots at once skip hint 6", {}, "? rr ?", {1, 0}},
        {"resumed at step 3 repeats hint 3, then one move gives 4",
         {3, 1, 5, 5, 0},
         "? m ?",
         {3, 4}},
        {"resumed at step 4 repeats hint 4 until 5 or 6",
         {4, 1, 7, 6, 0},
         "? m ? m ? r ?",
         {4, 4, 4, 6}},
        {"resumed at step 4 with four super blocks shows 5", {4, 3, 7, 6, 0}, "? s ?", {4, 5}},
        {"finished tutorial asks nothing more", {6, 4, 30, 29, 1}, "? m ?", {0, 0}},
    };
    for (const auto& row : rows) {
        // Must come before play(), which creates the controller and with it reads the starting
        // state.
        store(row.start);
        const std::vector<int> got = play(row.script);
        EXPECT_EQ(got, row.hints) << row.name << ": got " << describe(got);
    }
}

TEST_F(TutorialControllerTest, QuestionStoresTheStateFromBeforeItsOwnAdvance) {
    // The question shows hint 1, yet the stored step stays 0, because the state is written before
    // the advance. The default of -1 tells a stored zero from a key that was never written.
    play("?");
    EXPECT_EQ(PersistentStoreHelper::getInt("in_game_tutorial_step", -1), 0);
    EXPECT_EQ(PersistentStoreHelper::getInt("drag_move_counter", -1), 0);
    EXPECT_EQ(PersistentStoreHelper::getInt("prev_drag_move_milestone", -1), 0);

    // A second controller resumes from the stored step 0. Its move and super block are already
    // counted when the question stores them, so both counters read 1 while the step is still the
    // old one.
    play("m s ?");
    EXPECT_EQ(PersistentStoreHelper::getInt("in_game_tutorial_step", -1), 0);
    EXPECT_EQ(PersistentStoreHelper::getInt("drag_move_counter", -1), 1);
    EXPECT_EQ(PersistentStoreHelper::getInt("super_block_apear_counter", -1), 1);
}

TEST_F(TutorialControllerTest, EventsWithoutAQuestionStoreNothing) {
    // Without a question the events are counted in the controller alone. Getting the default -1
    // back shows that the keys are absent, not that they hold zero.
    play("m s r");
    EXPECT_EQ(PersistentStoreHelper::getInt("drag_move_counter", -1), -1);
    EXPECT_EQ(PersistentStoreHelper::getInt("robot_release_counter", -1), -1);
}

TEST_F(TutorialControllerTest, FinishingMarksTheStore) {
    engine::RefPtr<TutorialController> tutorial(TutorialController::create());
    EXPECT_FALSE(tutorial->didTutorialFinish());
    tutorial->userDidFinishTutorial();
    EXPECT_TRUE(tutorial->didTutorialFinish());
    // Finishing writes to the store at once, with no question in between. The defaults 0 and false
    // differ from the expected values, so a missing key would fail here.
    EXPECT_EQ(PersistentStoreHelper::getInt("in_game_tutorial_step", 0), 6);
    EXPECT_TRUE(PersistentStoreHelper::getBool("user_did_finish_tutorial", false));

    // A controller created afterwards has nothing but the store to learn from, so this shows that
    // the finish outlasts the object that recorded it.
    engine::RefPtr<TutorialController> later(TutorialController::create());
    EXPECT_TRUE(later->tutorialOver());
}

TEST_F(TutorialControllerTest, TextsByStep) {
    // The position in the list is the step. Steps 0 and 7 lie on either side of the six hints and
    // give an empty text instead of failing.
    const std::vector<std::string> texts = {
        "",
        "3つ以上でつながっている\nブロックをタッチすると\n1箇所に集まります。",
        "この集まってできた\nブロックが\n特殊パネルです。",
        "その調子！どんどん\n特殊パネルを\n作ってみよう！",
        "12マス以上連結した状態で\n特殊パネルを作ると、\n工具が手に入るよ。",
        "工具を消費して\nロボットを作ろう！\n特殊パネルをタッチだ！",
        "お見事！ 特殊パネルと\n工具を上手く生産しながら、\nたくさんロボットを作ろう",
        "",
    };
    for (int step = 0; step < static_cast<int>(texts.size()); ++step) {
        // The step is stored before each creation because the controller takes it from there; a
        // new controller is needed for every step.
        PersistentStoreHelper::storeInt("in_game_tutorial_step", step);
        engine::RefPtr<TutorialController> tutorial(TutorialController::create());
        EXPECT_EQ(tutorial->tutorialStrContent(), texts[step]) << "step " << step;
    }
}

}  // namespace
