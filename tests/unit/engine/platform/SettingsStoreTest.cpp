/*
 * Tests the normal contract of `SettingsStore`: typed values, removal, batches, recovery from
 * damaged files and the shared instance. Durability is checked with real processes: `runThenKill`
 * forks a child that writes through its own store and is killed, and the parent then opens the
 * same directory to see what survived. Most tests give a fresh `TempDirectory` to a store and read
 * back with defaults that differ from the stored value, so a lost value shows. Where a file is
 * reopened, the earlier store has to be closed or its process dead first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/platform/SettingsStore.h"
#include "unit/engine/platform/KillPoint.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

using engine::SettingsStore;
namespace fs = std::filesystem;

// Runs `work` in a child process that opens its own store at `directory`, then kills the child
// with SIGKILL as soon as it reports (through a pipe) that `work` has returned: nothing gets a
// chance to close or flush after the calls made.
void runThenKill(const std::string& directory, const std::function<void(SettingsStore&)>& work) {
    // The ASSERTs in this helper leave the helper and not the calling test, which goes on to its
    // own checks with the failure recorded.
    KillPoint point;
    // Opened before `fork()` so that parent and child share the same pipe.
    ASSERT_TRUE(point.open());
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened after the fork, in the child, because an SQLite connection must not be carried
        // across one.
        SettingsStore store(directory);
        work(store);
        // Does not return, so the child neither runs the rest of the test nor destroys its store,
        // which would close the database in an orderly way.
        point.reached();
    }
    const KillPoint::Outcome outcome = point.killWhenReached(child);
    // False when the child ended before reaching its point, for example by a crash in `work`. What
    // the directory holds would then prove nothing.
    ASSERT_TRUE(outcome.reported);
    EXPECT_TRUE(outcome.killedBySignal);
}

// `rfind` with position 0 can match at the start alone, so this is a prefix test that does not
// search the whole name.
std::vector<fs::path> damagedCopies(const std::string& directory) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().rfind("settings.db.damaged-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    return found;
}

TEST(SettingsStore, KeepsEachTypeAndAnswersTheDefaultForAnother) {
    TempDirectory dir;
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.inMemory());
    store.setBool("flag", true);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int as a
    // literal.
    store.setInt("count", -2147483647 - 1);
    // The length counts bytes: the three characters take nine in UTF-8, and the rest reaches past
    // the zero byte. A store that stopped at the zero byte would return nine bytes and fail the
    // comparison.
    store.setString("text", std::string("日本語\0and more", 17));
    store.setString("empty", "");

    EXPECT_TRUE(store.getBool("flag", false));
    EXPECT_EQ(store.getInt("count", 7), -2147483647 - 1);
    EXPECT_EQ(store.getString("text", "x"), std::string("日本語\0and more", 17));
    // An empty string is a stored value and must not be taken for a missing key, hence the
    // different default.
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_TRUE(store.contains("empty"));

    // Read under another type: the caller's default, whatever the stored value looks like.
    EXPECT_EQ(store.getInt("flag", 42), 42);
    // `count` is a nonzero number, so a conversion to bool would answer true. False shows that the
    // default was used.
    EXPECT_FALSE(store.getBool("count", false));
    EXPECT_EQ(store.getString("count", "d"), "d");
    EXPECT_EQ(store.getInt("text", 5), 5);

    // A set replaces value and type together.
    store.setInt("flag", 3);
    EXPECT_EQ(store.getInt("flag", 0), 3);
    EXPECT_TRUE(store.getBool("flag", true)) << "default, the key now holds an int";
}

TEST(SettingsStore, RemoveAndContains) {
    TempDirectory dir;
    SettingsStore store(dir.path());
    EXPECT_FALSE(store.contains("never"));
    // Removing a key that was never set is allowed and changes nothing.
    store.remove("never");
    store.setInt("k", 1);
    EXPECT_TRUE(store.contains("k"));
    store.remove("k");
    EXPECT_FALSE(store.contains("k"));
    EXPECT_EQ(store.getInt("k", 9), 9);
}

TEST(SettingsStore, KeysAndValuesAreDataNotSql) {
    TempDirectory dir;
    SettingsStore store(dir.path());
    // The quote would end a string literal if the key were pasted into a statement, and the rest
    // would drop the table. Storing and finding it unchanged shows it is passed as plain data.
    const std::string key = "k'); DROP TABLE settings; --";
    const std::string value = "v' || (SELECT 1) || '";
    store.setString(key, value);
    store.setString("other", "kept");
    EXPECT_EQ(store.getString(key, ""), value);
    EXPECT_EQ(store.getString("other", ""), "kept");
}

TEST(SettingsStore, AValueSurvivesTheProcessBeingKilledRightAfterTheSet) {
    TempDirectory dir;
    // There is no batch here, so each call has to be committed by the time it returns: the kill
    // follows directly after the last one.
    runThenKill(dir.path(), [](SettingsStore& store) {
        store.setBool("key_first_launch", false);
        store.setInt("steps", 120);
        store.setString("board", "27,9,2\n");
    });
    SettingsStore next(dir.path());
    // The default is the opposite of the stored value, so a lost write could not pass for a kept
    // one.
    EXPECT_FALSE(next.getBool("key_first_launch", true));
    EXPECT_EQ(next.getInt("steps", 0), 120);
    EXPECT_EQ(next.getString("board", ""), "27,9,2\n");
}

TEST(SettingsStore, ABatchLandsWholeOrNotAtAll) {
    TempDirectory dir;
    {
        // Sets a committed starting state and closes the store, so a rollback has old values to
        // fall back to.
        SettingsStore store(dir.path());
        store.setString("a", "old a");
        store.setString("b", "old b");
    }
    // Killed inside the batch: neither write of it is kept.
    runThenKill(dir.path(), [](SettingsStore& store) {
        static std::optional<SettingsStore::Batch> open;  // never closed: the process dies in it
        // A local batch would be closed when the lambda returns, before the kill, and would
        // commit. The static one outlives the lambda and is still open when the process dies.
        open.emplace(store);
        store.setString("a", "new a");
        // This inner batch does close when the lambda returns. It must not commit by itself, as
        // the outer one is still open.
        SettingsStore::Batch inner(store);
        store.setString("b", "new b");
    });
    {
        SettingsStore store(dir.path());
        EXPECT_EQ(store.getString("a", ""), "old a");
        EXPECT_EQ(store.getString("b", ""), "old b");
    }
    // Closed before the kill: both are kept, and a nested scope commits with the outer one.
    runThenKill(dir.path(), [](SettingsStore& store) {
        // Destroyed at the end of the lambda, after the inner batch and the `remove`, so the
        // commit is done before the child reports.
        SettingsStore::Batch outer(store);
        store.setString("a", "new a");
        {
            SettingsStore::Batch inner(store);
            store.setString("b", "new b");
        }
        store.remove("missing");
    });
    SettingsStore store(dir.path());
    EXPECT_EQ(store.getString("a", ""), "new a");
    EXPECT_EQ(store.getString("b", ""), "new b");
}

TEST(SettingsStore, AnUnreadableFileIsMovedAsideAndAFreshStoreOpens) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> damage;
    } cases[] = {
        {"garbage bytes",
         [](const std::string& file) {
             // 3000 bytes of one repeated letter, without the header that marks an SQLite file.
             std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a');
         }},
        {"truncated",
         [](const std::string& file) {
             {
                 SettingsStore store(fs::path(file).parent_path().string());
                 // 400 values of 200 bytes make about 80,000 bytes, so the file spans many pages
                 // and the cut goes through real data. The store is closed before the file is
                 // resized.
                 for (int i = 0; i < 400; ++i) {
                     store.setString("key" + std::to_string(i), std::string(200, 'v'));
                 }
             }
             // The extra 100 bytes put the end inside a page and not on a page boundary.
             fs::resize_file(file, fs::file_size(file) / 2 + 100);
         }},
        {"a database of something else",
         [](const std::string& file) {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             // A perfectly valid database whose `settings` table lacks the expected columns, so
             // checking the file's integrity alone would not reject it.
             sqlite3_exec(db, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"valid header, scrambled pages",
         [](const std::string& file) {
             {
                 SettingsStore store(fs::path(file).parent_path().string());
                 for (int i = 0; i < 400; ++i) {
                     store.setString("key" + std::to_string(i), std::string(200, 'v'));
                 }
             }
             // Opened for reading and writing because plain output mode would empty the file.
             // Writing starts at byte 4096, so the header survives and the damage shows up in
             // later pages.
             std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
             out.seekp(4096);
             out << std::string(20000, '\x01');
         }},
    };
    for (const Case& c : cases) {
        TempDirectory dir;
        std::string file = dir.file("settings.db");
        c.damage(file);
        // A log that does not belong to the new store. It has to move along with its database, or
        // it would lie beside the fresh file.
        std::ofstream(file + "-wal", std::ios::binary) << "not a log";
        {
            SettingsStore store(dir.path());
            EXPECT_FALSE(store.inMemory()) << c.name;
            EXPECT_FALSE(store.movedAsidePath().empty()) << c.name;
            std::vector<fs::path> moved = damagedCopies(dir.path());
            ASSERT_FALSE(moved.empty()) << c.name;
            EXPECT_TRUE(fs::exists(store.movedAsidePath())) << c.name;
            EXPECT_TRUE(fs::exists(store.movedAsidePath() + "-wal")) << c.name;
            // Two of the damaged files once held `key0`, but the fresh store starts empty and does
            // not try to rescue rows.
            EXPECT_EQ(store.getInt("key0", -1), -1) << c.name;
            store.setInt("after", 5);
        }
        // A second opening shows that the replacement is a lasting file: it keeps `after` and is
        // not moved aside in turn.
        SettingsStore reopened(dir.path());
        EXPECT_EQ(reopened.getInt("after", 0), 5) << c.name;
        EXPECT_TRUE(reopened.movedAsidePath().empty()) << c.name << ": the fresh file is sound";
    }
}

TEST(SettingsStore, FallsBackToMemoryWhenNoFileCanBeOpened) {
    TempDirectory dir;
    dir.write("blocker", "a file where the folder should be");
    // The path leads through a regular file, so the folder cannot be created and there is nowhere
    // to put a database.
    SettingsStore store(dir.file("blocker/quorvel"));
    EXPECT_TRUE(store.inMemory());
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k", ""), "v");
    EXPECT_TRUE(fs::exists(dir.file("blocker"))) << "nothing was moved or deleted";
}

TEST(SettingsStore, SharedStoreCanBeOpenedAtADirectoryAndReset) {
    TempDirectory dir;
    SettingsStore::openSharedAt(dir.path()).setInt("shared", 11);
    EXPECT_EQ(SettingsStore::shared().getInt("shared", 0), 11);
    EXPECT_EQ(SettingsStore::shared().path(), dir.file("settings.db"));
    // Lets go of the shared store, after which a separate store on the same directory must find
    // the value on disk.
    SettingsStore::resetShared();
    EXPECT_EQ(SettingsStore(dir.path()).getInt("shared", 0), 11);
}

}  // namespace
