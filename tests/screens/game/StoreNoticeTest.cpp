// The notice above the board that progress cannot be saved, on the game screen, through real
// touches: it comes with the first failed save, goes when tapped and comes back for the next
// problem, and leaves by itself when saving works again.
#include <sqlite3.h>

#include "FaultVfs.h"
#include "scenes/StoreNotice.h"
#include "screens/game/GameScreenFixture.h"

namespace {

class StoreNoticeTest : public GameScreenTest {
  protected:
    StoreNotice* notice() const {
        const auto found = onScreen<StoreNotice>();
        return found.size() == 1 ? found[0] : nullptr;
    }
    bool shown() const { return notice() && notice()->isVisibleOnStage(); }
    Point noticeCentre() const {
        return notice()->convertToWorldSpace(
            Point(notice()->contentSize().width / 2, StoreNotice::kHeight / 2));
    }
    FaultVfs vfs;
};

TEST_F(StoreNoticeTest, ComesWithAFailedSaveGoesWhenTappedAndWhenSavingWorksAgain) {
    seedBoard(0, 3, 2, {});
    seedTray(shape(1, 1, "1"), shape(1, 1, "2"), shape(1, 1, "3"));
    start();
    ASSERT_NE(notice(), nullptr);
    EXPECT_FALSE(shown()) << "nothing is wrong yet";
    const Point above = screen->cellCentre(Point(0, 0));
    EXPECT_GT(notice()->convertToWorldSpace(Point(0, 0)).y, above.y) << "above the board";

    FaultVfs::fail(SQLITE_FULL);
    dropSlotAt(0, Point(5, 0));
    harness.advance(0.1);
    EXPECT_TRUE(shown()) << "the failed save of the drop";
    harness.advance(1.0);
    EXPECT_EQ(rules().getStepCounter(), 4) << "the game goes on";

    harness.tap(noticeCentre());
    EXPECT_FALSE(shown()) << "dismissed";
    EXPECT_EQ(rules().getStepCounter(), 4) << "the tap was the notice's, not the board's";

    dropSlotAt(1, Point(5, 3));
    harness.advance(1.0);
    EXPECT_FALSE(shown()) << "the same problem does not come back with every move";

    FaultVfs::clear();
    dropSlotAt(2, Point(3, 3));
    harness.advance(1.0);
    EXPECT_FALSE(shown());
    EXPECT_EQ(stored("key_saved_board_data").substr(0, 6), "9,6,2\n") << "all of it landed";

    FaultVfs::fail(SQLITE_IOERR_WRITE);
    dropSlotAt(0, Point(0, 5));
    harness.advance(0.1);
    EXPECT_TRUE(shown()) << "a new problem brings it back";
    harness.advance(1.0);
    FaultVfs::clear();
    dropSlotAt(1, Point(0, 3));
    harness.advance(0.1);
    EXPECT_FALSE(shown()) << "saving works again";
}

}  // namespace
