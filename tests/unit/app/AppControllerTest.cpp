/*
 * Checks the player's record kept by AppController: ranks and the score ranking, robot and centre
 * part unlocks, prompts and tips. The pure functions are tested with tables of cases, while the
 * PlayerRecord tests work on the one shared AppController and the persistent store. Their usual
 * path is to change something, call restart() and read it back, with or without init(), to tell
 * what lives in memory from what was stored. Several tests write the stored ranking text
 * themselves to see how damaged records are read.
 */
#include <gtest/gtest.h>

#include "app/AppController.h"
#include "app/PersistentStoreHelper.h"
#include "unit/game/GameTestSupport.h"

namespace {

class PlayerRecord : public GameTest {
  protected:
    // Taken once for each test and still used after restart(), so restart() has to leave this same
    // object in place.
    AppController* record = AppController::getInstance();

    // Reduces the ranking to its scores in ranking order, so that a test can compare order and
    // length in one go.
    std::vector<int> rankedScores() const {
        std::vector<int> scores;
        for (const ScoreModel& entry : record->getRankedScores()) {
            scores.push_back(entry.score);
        }
        return scores;
    }
};

TEST(RankForScore, ThresholdsBelongToTheLowerRank) {
    // Each threshold appears with its neighbour: 12000 is still D and 12001 is the first C.
    // Negative scores rank as D too.
    struct Case {
        int score;
        const char* rank;
    } cases[] = {{-5, "D"},    {0, "D"},      {12000, "D"},  {12001, "C"},  {50000, "C"},
                 {50001, "B"}, {100000, "B"}, {100001, "A"}, {300000, "A"}, {300001, "S"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppController::rankForScore(c.score), c.rank) << c.score;
    }
}

TEST(RobotTypes, WordingAndRequiredChainSize) {
    // Types 3 and 4 share their wording and differ only in the chain they need, 20 against 31. An
    // unknown type such as 9 gets the answers of type 1.
    struct Case {
        int type;
        const char* wording;
        int required;
    } cases[] = {{1, "小型", 1}, {2, "中型", 10}, {3, "大型", 20}, {4, "大型", 31}, {9, "小型", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(AppController::robotTypeStr(c.type), c.wording) << c.type;
        EXPECT_EQ(AppController::getRequiredChainSizeToUnlockRobotType(c.type), c.required);
    }
}

TEST_F(PlayerRecord, RankingKeepsOlderEqualScoresAheadAndFifteenAtMost) {
    record->init();
    EXPECT_EQ(record->bestScore(), 0);
    for (int score : {500, 900, 900, 100}) {
        // The time is derived from the score, so the 9 expected below shows that each time travels
        // with its score.
        record->storeScore(score, score / 100);
    }
    std::vector<ScoreModel> ranking = record->getRankedScores();
    EXPECT_EQ(rankedScores(), (std::vector<int>{900, 900, 500, 100}));
    EXPECT_EQ(ranking[0].time, 9);
    EXPECT_EQ(record->bestScore(), 900);

    // Empties the list in memory directly, so the fifteen scores below, 2000 to 16000, fill the
    // ranking exactly.
    record->rankedScores.clear();
    for (int i = 0; i < 15; ++i) {
        record->storeScore(2000 + 1000 * i, i);
    }
    std::vector<int> full = rankedScores();
    record->storeScore(1500, 1);
    EXPECT_EQ(rankedScores(), full) << "not better than the fifteenth";
    // 2500 beats the last entry, 2000, and pushes it out; the length stays at 15 and 2500 becomes
    // the new last.
    record->storeScore(2500, 1);
    ASSERT_EQ(record->getRankedScores().size(), 15u);
    EXPECT_EQ(rankedScores().back(), 2500);
}

TEST_F(PlayerRecord, RankingIsStoredAsCompactJsonAndReadBackAsItWas) {
    record->init();
    record->storeScore(300001, 400);
    record->storeScore(12, 3);
    // Compares the exact text: member order and the missing spaces are part of the stored form.
    // The store already holds it right after storeScore, with no separate save.
    EXPECT_EQ(PersistentStoreHelper::getString("key_ranked_scores", ""),
              R"([{"score":300001,"time":400,"rank":"S"},{"score":12,"time":3,"rank":"D"}])");
    // Stored letters are kept even where today's thresholds would give another; the entries
    // come back best first.
    PersistentStoreHelper::storeString(
        "key_ranked_scores",
        R"([{"score":5,"time":1,"rank":"A"},{"score":9,"time":2,"rank":"B"}])");
    restart();
    record->init();
    std::vector<ScoreModel> ranking = record->getRankedScores();
    EXPECT_EQ(ranking, (std::vector<ScoreModel>{{9, 2, "B"}, {5, 1, "A"}}));
}

TEST(RankingRecord, StoredTextIsNeverTrusted) {
    struct Case {
        const char* name;
        std::string text;
        // No value means that there was no text or that it could not be parsed. An empty list
        // means that it parsed but held no usable ranking. Callers treat the two differently, as
        // the test on unreadable records shows.
        std::optional<std::vector<ScoreModel>> expected;
        // False as soon as something in the text was lost or replaced. Empty text and missing or
        // unknown members do not count as loss, but a repeated member does.
        bool whole;
    } cases[] = {
        {"empty text: nothing stored", "", std::nullopt, true},
        {"not JSON", "[{\"score\":1", std::nullopt, false},
        {"trailing garbage", "[] x", std::nullopt, false},
        {"not an array", R"({"score":1,"time":2,"rank":"C"})", std::vector<ScoreModel>{}, false},
        {"a number", "42", std::vector<ScoreModel>{}, false},
        {"wrong member types",
         R"([{"score":"100","time":1.5,"rank":7},{"score":4294967295,"time":-3,"rank":null}])",
         std::vector<ScoreModel>{{0, 0, ""}, {0, -3, ""}}, false},
        {"integral numbers in other forms",
         R"([{"score":94156.0,"time":2.0e1,"rank":"B"},{"score":-0.0,"time":7,"rank":"D"}])",
         std::vector<ScoreModel>{{94156, 20, "B"}, {0, 7, "D"}}, true},
        {"fractions and numbers out of range",
         R"([{"score":94156.5,"time":3e9,"rank":"B"},{"score":-2147483649,"time":1,"rank":"D"}])",
         std::vector<ScoreModel>{{0, 0, "B"}, {0, 1, "D"}}, false},
        {"missing members and unknown ones", R"([{"rank":"B","extra":true},{}])",
         std::vector<ScoreModel>{{0, 0, "B"}, {0, 0, ""}}, true},
        {"element that is not an object", R"([3,{"score":8,"time":1,"rank":"D"}])",
         std::vector<ScoreModel>{{8, 1, "D"}, {0, 0, ""}}, false},
        {"nested deeper than a ranking", R"([{"score":{"score":1},"time":1,"rank":"D"}])",
         std::vector<ScoreModel>{}, false},
        {"array inside the array", R"([[{"score":1}]])", std::vector<ScoreModel>{}, false},
        {"very deep", std::string(100000, '[') + std::string(100000, ']'),
         std::vector<ScoreModel>{}, false},
        {"first member wins", R"([{"score":1,"score":2,"time":3,"rank":"D"}])",
         std::vector<ScoreModel>{{1, 3, "D"}}, false},
        {"unsorted: best first, equal scores in stored order",
         R"([{"score":5,"time":1,"rank":"D"},{"score":9,"time":2,"rank":"D"},)"
         R"({"score":5,"time":3,"rank":"D"}])",
         std::vector<ScoreModel>{{9, 2, "D"}, {5, 1, "D"}, {5, 3, "D"}}, true},
    };
    // A bad member costs only itself: it becomes 0 or an empty string and the rest of its entry
    // stays. 4294967295 does not fit an int and reads as 0, while 2.0e1 is integral and reads as
    // 20. An element that is no object becomes an entry of zeros, which sorts behind the real
    // scores.
    for (const Case& c : cases) {
        const AppController::RankingRead read = AppController::readRanking(c.text);
        EXPECT_EQ(read.entries, c.expected) << c.name;
        EXPECT_EQ(read.whole, c.whole) << c.name;
    }
}

TEST(RankingRecord, AnOverLongRankingKeepsItsBestFifteenWhereverTheyStood) {
    std::string many = "[";
    for (int i = 0; i < 40; ++i) {
        // 100, 61, 99, 62, ...: the best fifteen are spread over the whole array.
        const int score = i % 2 ? 60 + i / 2 + 1 : 100 - i / 2;
        many += std::string(i ? "," : "") + "{\"score\":" + std::to_string(score) +
                ",\"time\":1,\"rank\":\"D\"}";
    }
    many += "]";
    const AppController::RankingRead read = AppController::readRanking(many);
    ASSERT_TRUE(read.entries.has_value());
    ASSERT_EQ(read.entries->size(), 15u);
    EXPECT_EQ(read.entries->front().score, 100);
    // The scores are 61 to 100, each once, so the fifteenth best is 86, found at i = 28. Cutting
    // the array to its first fifteen elements before sorting would end at 61 instead.
    EXPECT_EQ(read.entries->back().score, 86);
    EXPECT_FALSE(read.whole) << "entries past the fifteenth are left out";
}

TEST_F(PlayerRecord, UnreadableRecordLeavesTheRankingAloneAndAForeignOneEmptiesIt) {
    // Set in memory only, so the entry can survive the next read only if that read leaves the list
    // alone.
    record->rankedScores = {{10, 1, "D"}};
    PersistentStoreHelper::storeString("key_ranked_scores", "{broken");
    record->getRankedScoresFromStorage();
    EXPECT_EQ(rankedScores(), (std::vector<int>{10}));
    PersistentStoreHelper::storeString("key_ranked_scores", R"([[[1]]])");
    record->getRankedScoresFromStorage();
    // This text is valid JSON but no ranking, so it replaces the list with an empty one, unlike
    // the unparsable text above.
    EXPECT_TRUE(record->getRankedScores().empty());
}

TEST_F(PlayerRecord, ARecordNotReadWholeIsKeptBeforeTheFirstNewRanking) {
    const std::string damaged = R"([{"score":94156.0,"time":9,"rank":"B"},{"score":"lost"}])";
    PersistentStoreHelper::storeString("key_ranked_scores", damaged);
    restart();
    record->init();
    // The second element lost its score and stays as an entry of 0, which marks the record as not
    // read whole.
    EXPECT_EQ(rankedScores(), (std::vector<int>{94156, 0}));
    EXPECT_EQ(PersistentStoreHelper::getString("key_ranked_scores", ""), damaged)
        << "reading alone writes nothing";

    ::testing::internal::CaptureStderr();
    // The first new score is what triggers the copy: the damaged text goes under a key of its own
    // before the ranking is overwritten. The capture spans both calls to show that the second one
    // makes no further copy.
    record->storeScore(500, 3);
    record->storeScore(700, 4);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const auto at = said.find("key_ranked_scores_unreadable_");
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_NE(said.find(dataDir.path()), std::string::npos) << "stderr says where: " << said;
    EXPECT_EQ(said.find("key_ranked_scores_unreadable_", at + 1), std::string::npos)
        << "kept once: " << said;
    // The key's ending is not fixed, so it is cut out of the message, which has to put a space
    // right after the key.
    const std::string key = said.substr(at, said.find(' ', at) - at);
    EXPECT_EQ(PersistentStoreHelper::getString(key.c_str(), ""), damaged);
    EXPECT_EQ(rankedScores(), (std::vector<int>{94156, 700, 500, 0}));

    // A record read whole is simply replaced.
    restart();
    record->init();
    ::testing::internal::CaptureStderr();
    // The earlier storeScore calls rewrote the record in its proper form, so this run read it
    // whole and has nothing to keep or report.
    record->storeScore(600, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PlayerRecord, CentrePartsWorkBeforeLaunchAndSurviveARestart) {
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(3), 0) << "before init";
    // Selecting does not ask for an unlock first: this test never unlocks part 2 of colour 3, and
    // the choice still holds.
    record->selectColorAndCenterPart(3, 2);
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(3), 2);
    restart();
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(3), 2) << "read from the store";
    restart();
    record->init();
    EXPECT_EQ(record->getSelectedCenterPartWithColorCode(3), 2);
    for (int colour = 1; colour <= 4; ++colour) {
        // Part 0 is available from the start for each of the four colours, while part 1 has to be
        // unlocked.
        EXPECT_TRUE(record->doesCenterPartUnlocked(colour, 0));
        EXPECT_FALSE(record->doesCenterPartUnlocked(colour, 1));
    }
    record->unlockCenterPart(2, 3);
    EXPECT_TRUE(record->doesCenterPartUnlocked(2, 3));
}

TEST_F(PlayerRecord, UnlocksAndFirstLaunchArePersistent) {
    EXPECT_TRUE(record->isFirstLaunch());
    EXPECT_FALSE(record->doesRobotUnlocked(2, 5));
    record->notTheFirstLaunchAnymore();
    record->unlockRobot(2, 5);
    restart();
    // Read without init(), so these answers have to come from the store.
    EXPECT_FALSE(record->isFirstLaunch());
    EXPECT_TRUE(record->doesRobotUnlocked(2, 5));
    // The order of the two arguments matters: unlocking (2, 5) says nothing about (5, 2).
    EXPECT_FALSE(record->doesRobotUnlocked(5, 2));
}

TEST_F(PlayerRecord, PromptsAreRationedByGamesFinishedInThisRun) {
    record->init();
    // The index is the number of games finished so far. The interstitial is allowed from two games
    // on, the review prompt only at 2, 6 and 10, that is every fourth game counted from the
    // second.
    struct Expect {
        bool interstitial;
        bool review;
    } afterGames[] = {{false, false}, {false, false}, {true, true}, {true, false},
                      {true, false},  {true, false},  {true, true}, {true, false},
                      {true, false},  {true, false},  {true, true}};
    for (int games = 0; games < static_cast<int>(std::size(afterGames)); ++games) {
        EXPECT_EQ(record->getGameOverCounter(), games);
        EXPECT_EQ(record->shouldShowPelmoInterstitial(), afterGames[games].interstitial) << games;
        EXPECT_EQ(record->shouldShowReviewPopup(), afterGames[games].review) << games;
        // Counted after the checks, so each row is tested with exactly that many games finished.
        record->gameOvered();
    }
    // Goes back to a count at which the table allows the review prompt, so the refusal below can
    // only come from userDidReview().
    record->setGameOverCounter(2);
    record->userDidReview();
    EXPECT_FALSE(record->shouldShowReviewPopup());
    record->init();
    EXPECT_EQ(record->getGameOverCounter(), 0) << "counted per run";
}

TEST_F(PlayerRecord, TipsRotateThroughAllSevenFromTheFirst) {
    record->init();
    std::vector<std::string> shown;
    // Nine readings of seven tips go past the end by two, so the eighth and ninth must repeat the
    // first and second. Reading a tip does not advance; only nextResultTips() does.
    for (int i = 0; i < 9; ++i) {
        shown.push_back(record->getCurrentResultTips());
        record->nextResultTips();
    }
    EXPECT_EQ(shown[0], "Tips:端の方から特殊ブロックを作ろう");
    EXPECT_EQ(shown[6], "Tips:31マス以上の部品で制作すると...");
    EXPECT_EQ(shown[7], shown[0]);
    EXPECT_EQ(shown[8], shown[1]);
    // Seven different texts among the nine show that no tip is skipped or repeated within a round.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 7u);
}

}  // namespace
