/*
 * Checks how the score and robot tables are read, first with small tables written for the test and
 * then with the shipped ones. A test that needs its own tables calls useTables before it creates a
 * controller or parses the robots, because the files are read at that moment. TearDown puts the
 * asset root back.
 */
#include <gtest/gtest.h>

#include "game/CSVParse.h"
#include "unit/game/GameTestSupport.h"

namespace {

class DataTables : public GameTest {
  protected:
    // Swaps in an asset root holding only the given tables.
    void useTables(const std::string& scores, const std::string& robots) {
        engine::Files& files = engine::Files::shared();
        savedRoot_ = files.assetRoot();
        tables_.write("data/score.csv", scores);
        tables_.write("data/robots.csv", robots);
        files.setAssetRoot(tables_.path());
    }
    void TearDown() override {
        // An empty saved root means the test never called useTables, so there is nothing to put
        // back.
        if (!savedRoot_.empty()) {
            engine::Files::shared().setAssetRoot(savedRoot_);
        }
        GameTest::TearDown();
    }

    TempDirectory tables_;
    std::string savedRoot_;
};

TEST_F(DataTables, LaterScoreRowsWinAndMissingSizesPayNothing) {
    useTables("3,30\n3,50\n10,x\n", "");
    auto controller = newController();
    EXPECT_EQ(controller->scoreMap, (std::map<int, int>{{3, 50}, {10, 0}}));
    controller->increaseScoreByChainCount(3);
    controller->increaseScoreByChainCount(4);
    // Size 3 pays 50 from its later row, and size 4 has no row and adds nothing.
    EXPECT_EQ(controller->getScore(), 50);
}

TEST_F(DataTables, RobotLookupNeedsPlainDecimalKeys) {
    useTables("",
              "1,01,Zero,leading zero\n3,1,Name,\"Says \"\"hi\"\", twice\"\n2,3,Early,"
              "first\n2,3,Later,wins\n");
    AppController* record = AppController::getInstance();
    record->parseRobotsInfo();
    // The row's key is written 01, and asking for 1 does not find it.
    EXPECT_EQ(record->robotName(1, 1), "");
    EXPECT_EQ(record->robotName(2, 3), "Later");
    EXPECT_EQ(record->getRobotInfo(2, 3), "wins");
    EXPECT_EQ(record->getRobotInfo(3, 1), "Says \"hi\", twice");
    EXPECT_EQ(record->getRobotInfo(4, 1), "");
}

TEST_F(DataTables, ShippedScoreTableCoversEverySizeAndRisesWithIt) {
    auto controller = newController();
    // 36 entries, with every size from 1 to 36 found below, leave no room for other keys. 36 is
    // also the number of cells on the 6 x 6 board.
    ASSERT_EQ(controller->scoreMap.size(), 36u);
    int previous = 0;
    for (int size = 1; size <= 36; ++size) {
        // This has to come before the lookups with square brackets, which would add a missing size
        // with the value 0.
        ASSERT_EQ(controller->scoreMap.count(size), 1u) << size;
        EXPECT_GT(controller->scoreMap[size], previous) << size;
        previous = controller->scoreMap[size];
    }
}

TEST_F(DataTables, ShippedRobotTableNamesAndDescribesEveryRobotThePlantBuilds) {
    AppController* record = AppController::getInstance();
    record->parseRobotsInfo();
    EXPECT_EQ(record->robotNames.size(), 20u);
    for (int type = 1; type <= 4; ++type) {
        for (int id = 1; id <= GamePlayController::robotVariantCount(type); ++id) {
            EXPECT_FALSE(record->robotName(type, id).empty()) << type << "_" << id;
            const std::string& info = record->getRobotInfo(type, id);
            EXPECT_FALSE(info.empty()) << type << "_" << id;
            // The parser keeps a carriage return as part of a line's last field, so a table saved
            // with Windows line ends would show up here.
            EXPECT_EQ(info.find('\r'), std::string::npos) << type << "_" << id;
        }
    }
}

}  // namespace
