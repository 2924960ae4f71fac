/*
 * Checks the log of moves, one escaped line per move, and the watch that tells when a game was
 * stored in the settings. Both handle the same four values, the board and three shapes. The watch
 * is tested against a real store in a temporary directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "main/MoveLog.h"
#include "main/SavedGameWatch.h"
#include "unit/engine/platform/TempDirectory.h"

TEST(MoveLogTest, ValuesAreEscapedSoThatEachMoveIsOneLine) {
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"", ""},
        {"1,2,3", "1,2,3"},
        {"a\nb\n", "a\\nb\\n"},
        {"back\\slash", "back\\\\slash"},
        {"\\n", "\\\\n"},
        {"tab\tstays", "tab\tstays"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveLog::escaped(c.value), c.line) << c.value;
    }
    // Tabs part the values and a line feed ends the line; the empty third value leaves two tabs
    // side by side.
    EXPECT_EQ(MoveLog::line({"b\n1", "s0", "", "s\\2"}), "b\\n1\ts0\t\ts\\\\2\n");
}

TEST(MoveLogTest, EachLineIsOnDiskWhenAppendReturns) {
    TempDirectory dir;
    MoveLog log(dir.file("moves.log"));
    ASSERT_TRUE(log.isOpen());
    log.append({"board\n", "0", "1", "2"});
    // Read while `log` is still open, so text held back in a buffer would be missing here.
    std::ifstream in(dir.file("moves.log"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "board\\n\t0\t1\t2\n");
    EXPECT_FALSE(MoveLog(dir.file("no/such/folder/moves.log")).isOpen());
}

TEST(SavedGameWatchTest, ReportsStoredGamesOnceAndNotTheirDeletion) {
    TempDirectory dir;
    engine::SettingsStore store(dir.path());
    SavedGameWatch watch(store);
    EXPECT_FALSE(watch.takeStored());

    // A change to another key is no stored game.
    store.setInt("key_best_score", 3);
    EXPECT_FALSE(watch.takeStored());

    {
        // The batch ends with this block, before the watch is asked, and its four writes count as
        // one stored game.
        engine::SettingsStore::Batch batch(store);
        store.setString("key_saved_board_data", "3,1,0\nboard\n");
        store.setString("key_placing_shape_at_0", "s0");
        store.setString("key_placing_shape_at_1", "s1");
        store.setString("key_placing_shape_at_2", "s2");
    }
    EXPECT_TRUE(watch.takeStored());
    EXPECT_FALSE(watch.takeStored());
    const SavedGameWatch::Values values = watch.values();
    EXPECT_EQ(values, (SavedGameWatch::Values{"3,1,0\nboard\n", "s0", "s1", "s2"}));

    store.remove("key_saved_board_data");
    EXPECT_FALSE(watch.takeStored());
}

TEST(SavedGameWatchTest, FingerprintsTellWhereOneValueEndsAndTheNextBegins) {
    // All the values joined give "abc" in each case, so only the boundaries can make the
    // fingerprints differ.
    const std::string a = SavedGameWatch::fingerprint({"ab", "c", "", ""});
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a, SavedGameWatch::fingerprint({"ab", "c", "", ""}));
    EXPECT_NE(a, SavedGameWatch::fingerprint({"a", "bc", "", ""}));
    EXPECT_NE(a, SavedGameWatch::fingerprint({"ab", "", "c", ""}));
}
