// The store under faults of the disk and of the files beside it: a failed commit keeps its
// values in memory and says so, a file that cannot take writes is still read, a log of another
// database is never replayed, and a file of another shape is moved aside untouched.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "engine/platform/SettingsStore.h"
#include "unit/engine/platform/TempDirectory.h"

namespace {

using engine::SettingsStore;
namespace fs = std::filesystem;

// Read in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value under `key` as another connection reads it from the file (and its log).
std::string onDisk(const std::string& file, const std::string& key) {
    // A separate connection sees committed data only, so this shows what the store has really
    // saved, even while the store is still open. Failure to open, to prepare or to find the key
    // all answer `(none)`.
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    std::string value = "(none)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &query, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) {
            // SQLite turns a stored integer into text here, which is why callers compare numbers
            // as strings such as "7". The text belongs to the statement, so it is copied before
            // the statement is finalized.
            value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        }
    }
    // Also runs after a failed open or prepare: finalizing a null statement does nothing, and a
    // handle from a failed open still has to be closed.
    sqlite3_finalize(query);
    sqlite3_close_v2(db);
    return value;
}

// Writes a store holding an empty ranking and closes it; answers the file's bytes, for showing
// that a fault left it as it was.
std::string fileWithARanking(const TempDirectory& dir) {
    {
        // The inner scope closes the store before the bytes are read. Closing the last connection
        // moves the log's content into the main file, so the bytes then hold the ranking.
        SettingsStore store(dir.path());
        store.setString("key_ranked_scores", "[]");
    }
    return bytesOf(dir.file("settings.db"));
}

// Creates the database when it is absent. `sqlite3_exec` runs all statements of a string separated
// by semicolons, which the table shapes below rely on.
void execute(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Looks at the directory itself without its subfolders. The order of the result is unspecified, so
// callers should not depend on it.
std::vector<fs::path> filesStartingWith(const std::string& directory, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Follows one store through a failure and its recovery: a good commit, two failing ones, then a
// working one that also carries the values left over.
TEST(SettingsStoreFaults, AFailedCommitKeepsItsValuesAndLandsWithTheNextChange) {
    struct Case {
        const char* name;
        int code;
        const char* reason;  // in SQLite's words
    } cases[] = {
        {"a full disk", SQLITE_FULL, "disk is full"},
        {"an I/O error", SQLITE_IOERR_WRITE, "disk I/O error"},
        {"a file made read-only", SQLITE_READONLY, "readonly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        const std::string file = dir.file("settings.db");
        // Declared before the store, so it is in place when the store opens and is destroyed after
        // the store has closed.
        FaultVfs vfs;
        {
            SettingsStore store(dir.path());
            store.setString("board", "before");
            std::vector<std::string> told;
            store.addProblemObserver(
                [&told](const std::string& problem) { told.push_back(problem); });

            // Switched on after "before" has been committed, so the file holds an older value to
            // compare with memory.
            FaultVfs::fail(c.code);
            store.setString("board", "after");
            {
                // The batch joins both changes into one commit, made when this block ends. With
                // the `setString` above, that makes two failed commits.
                SettingsStore::Batch batch(store);
                store.setInt("steps", 5);
                store.remove("gone");
            }
            EXPECT_NE(store.problem().find(file), std::string::npos) << store.problem();
            EXPECT_NE(store.problem().find(c.reason), std::string::npos) << store.problem();
            EXPECT_EQ(store.getString("board", ""), "after") << "memory holds the truth";
            EXPECT_EQ(store.getInt("steps", 0), 5);
            // The three are `board`, `steps` and `gone`. Removing a key that was never stored
            // still counts as a change to be saved.
            EXPECT_EQ(store.unsavedCount(), 3u);
            EXPECT_EQ(onDisk(file, "board"), "before") << "nothing on disk is damaged";
            // An ASSERT, because `told[1]` is read further down and the list must have the
            // expected length by then.
            ASSERT_EQ(told.size(), 1u) << "one report for the problem, not one per write";

            FaultVfs::clear();
            // Nothing retries by itself in this test: this unrelated change is what takes the
            // three waiting ones to disk with it.
            store.setBool("next", true);
            EXPECT_TRUE(store.problem().empty()) << store.problem();
            EXPECT_EQ(store.unsavedCount(), 0u);
            EXPECT_EQ(onDisk(file, "board"), "after");
            // The observer is called a second time when the problem ends, with an empty text as
            // the sign.
            ASSERT_EQ(told.size(), 2u);
            EXPECT_EQ(told[1], "") << "saving works again";
        }
        // The first store is closed by now, so these values can come from the file alone.
        SettingsStore reopened(dir.path());
        EXPECT_EQ(reopened.getString("board", ""), "after");
        EXPECT_EQ(reopened.getInt("steps", 0), 5);
        EXPECT_TRUE(reopened.getBool("next", false));
    }
}

TEST(SettingsStoreFaults, AnotherWriterHoldingTheFileDelaysTheCommitWithAWord) {
    TempDirectory dir;
    const std::string file = dir.file("settings.db");
    SettingsStore store(dir.path());
    // Keeps the wait for the lock at 50 milliseconds, so the failing write below returns quickly.
    store.setBusyTimeout(50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 1000);
    // `BEGIN IMMEDIATE` takes the write lock at once without changing anything. Other connections
    // can still read but cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.setInt("score", 7);
    // Matches SQLite's own message, "database is locked". The value is still answered from memory.
    EXPECT_NE(store.problem().find("locked"), std::string::npos) << store.problem();
    EXPECT_EQ(store.getInt("score", 0), 7);

    // Releases the lock. The next `setInt` then commits `days` together with the `score` that had
    // to wait.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.setInt("days", 3);
    EXPECT_TRUE(store.problem().empty()) << store.problem();
    EXPECT_EQ(onDisk(file, "score"), "7");
    EXPECT_EQ(onDisk(file, "days"), "3");
}

// Here the fault is present from the opening on, unlike the failed commits above, and the store
// goes to memory for good instead of trying again with the next change.
TEST(SettingsStoreFaults, AFileThatTakesNoWritesIsStillReadAndSaysSoForTheRun) {
    TempDirectory dir;
    const std::string file = dir.file("settings.db");
    const std::string before = fileWithARanking(dir);
    FaultVfs vfs;
    // Must come before the store is made, because the proving write happens while it opens.
    FaultVfs::fail(SQLITE_FULL);
    SettingsStore store(dir.path());
    EXPECT_TRUE(store.inMemory());
    EXPECT_NE(store.problem().find(file + " cannot be written"), std::string::npos)
        << store.problem();
    // The store has left the file for memory, yet it still answers with what the file held.
    EXPECT_EQ(store.getString("key_ranked_scores", ""), "[]");
    store.setInt("played", 1);
    EXPECT_EQ(store.getInt("played", 0), 1);
    // A write that succeeds in memory does not clear the problem, since nothing of it will reach
    // the disk.
    EXPECT_FALSE(store.problem().empty()) << "the problem stays for the run";
    EXPECT_EQ(bytesOf(file), before);
}

// The proving write left for later (the program's first frame comes before it) fails where it
// is made, by the call or by the first write, with the same outcome as at the open.
TEST(SettingsStoreFaults, AProofLeftForLaterFailsWhereItIsMadeAndTheStoreGoesToMemory) {
    TempDirectory dir;
    const std::string file = dir.file("settings.db");
    const std::string before = fileWithARanking(dir);
    FaultVfs vfs;
    FaultVfs::fail(SQLITE_FULL);
    // Both passes can use the same file because the fault keeps it unchanged, as the byte
    // comparison after the loop confirms.
    for (const bool byWrite : {false, true}) {
        SCOPED_TRACE(byWrite ? "proven by the first write" : "proven by the call");
        SettingsStore store(dir.path(), SettingsStore::Proof::WithFirstWrite);
        std::vector<std::string> told;
        store.addProblemObserver([&told](const std::string& problem) { told.push_back(problem); });
        // The fault is already active, but nothing has been written yet, so the store still looks
        // healthy and reads from the file.
        EXPECT_FALSE(store.inMemory());
        EXPECT_TRUE(store.problem().empty()) << store.problem();
        EXPECT_EQ(store.getString("key_ranked_scores", ""), "[]");

        if (byWrite) {
            store.setInt("played", 1);
        } else {
            store.proveWritable();
        }
        EXPECT_TRUE(store.inMemory());
        // The observer was added after opening, so it can hear of the failure here. It gets the
        // same text that `problem()` returns.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(file + " cannot be written"), std::string::npos) << told[0];
        EXPECT_EQ(store.problem(), told[0]);
        EXPECT_EQ(store.getString("key_ranked_scores", ""), "[]");
        // The write that uncovered the fault is not lost: its value is kept in memory. In the
        // other pass nothing was set, so the default 0 comes back.
        EXPECT_EQ(store.getInt("played", 0), byWrite ? 1 : 0);
        store.proveWritable();
        EXPECT_EQ(told.size(), 1u) << "proven once";
    }
    EXPECT_EQ(bytesOf(file), before);

    // The counterpart without a fault: the same late proof succeeds, the store stays on its file
    // and the first write reaches the disk.
    FaultVfs::clear();
    SettingsStore store(dir.path(), SettingsStore::Proof::WithFirstWrite);
    store.setInt("played", 2);
    EXPECT_FALSE(store.inMemory());
    EXPECT_TRUE(store.problem().empty()) << store.problem();
    EXPECT_EQ(onDisk(file, "played"), "2");
}

TEST(SettingsStoreFaults, AFolderOrAFileInTheWayIsNamedAndLeftAlone) {
    TempDirectory dir;
    dir.write("data-file", "x");
    fs::create_directories(dir.file("with-folder/settings.db"));
    fs::create_directories(dir.file("with-link"));
    // The link's target lies in a folder that does not exist, so the link leads nowhere.
    fs::create_symlink(dir.file("nowhere/settings.db"), dir.file("with-link/settings.db"));
    struct Case {
        std::string directory;
        std::string words;
    } cases[] = {
        {dir.file("data-file"), "the data folder " + dir.file("data-file") + " cannot be used"},
        {dir.file("with-folder"), dir.file("with-folder/settings.db") + " is a folder"},
        {dir.file("with-link"), dir.file("with-link/settings.db") + " is a link to nothing"},
    };
    // Each case must be told apart by its own words, with the full path in them, so the user can
    // find what is in the way.
    for (const Case& c : cases) {
        SettingsStore store(c.directory);
        EXPECT_TRUE(store.inMemory()) << c.words;
        EXPECT_NE(store.problem().find(c.words), std::string::npos) << store.problem();
    }
    EXPECT_EQ(bytesOf(dir.file("data-file")), "x");
    EXPECT_TRUE(fs::is_directory(dir.file("with-folder/settings.db")));
    // `is_symlink` looks at the link itself, where `exists` would follow it and answer false. The
    // next check shows that the target's folder was not created either.
    EXPECT_TRUE(fs::is_symlink(dir.file("with-link/settings.db")));
    EXPECT_FALSE(fs::exists(dir.file("nowhere")));
}

TEST(SettingsStoreFaults, ASettingsTableOfAnotherShapeIsMovedAsideByteForByte) {
    // The first table has no primary key and holds `k` twice, the second has one column too many,
    // and the third has a stray table beside `settings`. All three are intact databases, so the
    // shape alone is the reason to move them.
    const char* shapes[] = {
        "CREATE TABLE settings(key TEXT, type INTEGER, value); INSERT INTO settings "
        "VALUES('k', 1, 1), ('k', 1, 2)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
        "extra) WITHOUT ROWID; INSERT INTO settings VALUES('k', 1, 1, 0)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID; CREATE TABLE notes(a); INSERT INTO settings VALUES('k', 1, 1)",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        TempDirectory dir;
        const std::string file = dir.file("settings.db");
        execute(file, shape);
        const std::string before = bytesOf(file);
        SettingsStore store(dir.path());
        ASSERT_FALSE(store.movedAsidePath().empty());
        EXPECT_EQ(bytesOf(store.movedAsidePath()), before);
        // Every shape stored something under `k`, so the default -1 shows that no row was carried
        // over into the fresh store.
        EXPECT_EQ(store.getInt("k", -1), -1);
        // Moving a file aside is reported as a note and not as a problem, because the fresh store
        // saves normally.
        ASSERT_EQ(store.notes().size(), 1u);
        EXPECT_NE(store.notes()[0].find(store.movedAsidePath()), std::string::npos);
        EXPECT_TRUE(store.problem().empty());
    }
}

TEST(SettingsStoreFaults, TheLogOfAnotherCopyIsSetAsideAndNeverReplayed) {
    TempDirectory player;
    TempDirectory other;
    {
        // Closed at the end of the block, so the player's folder has no log of its own when the
        // other one is copied in.
        SettingsStore store(player.path());
        store.setString("key_ranked_scores", "[player]");
    }
    SettingsStore copy(other.path());
    copy.setString("key_ranked_scores", "[other]");
    // A key the player's file does not have. If the log were replayed, it would turn up in the
    // store opened below.
    copy.setString("key_saved_board_data", "other board");
    // The other store is still open: its changes are in its log, not yet in its file.
    fs::copy_file(other.file("settings.db-wal"), player.file("settings.db-wal"));

    SettingsStore store(player.path());
    EXPECT_EQ(store.getString("key_ranked_scores", ""), "[player]");
    EXPECT_FALSE(store.contains("key_saved_board_data"));
    ASSERT_EQ(store.notes().size(), 1u);
    EXPECT_NE(store.notes()[0].find("another database"), std::string::npos) << store.notes()[0];
    // Only the start of the name is matched, because what follows the dash is not fixed here.
    const auto setAside = filesStartingWith(player.path(), "settings.db-wal.foreign-");
    ASSERT_FALSE(setAside.empty());
    EXPECT_TRUE(store.movedAsidePath().empty()) << "the player's file itself is sound";
}

TEST(SettingsStoreFaults, ItsOwnLogLeftByAKillIsReplayed) {
    TempDirectory dir;
    {
        // Closing this store puts "one" into the main file, so the two values show which source
        // was read.
        SettingsStore store(dir.path());
        store.setString("a", "one");
    }
    // Stays open to the end of the test, which keeps "two" in the log. Closing it would move the
    // value into the file and remove the log.
    SettingsStore writer(dir.path());
    writer.setString("a", "two");
    const std::string log = bytesOf(dir.file("settings.db-wal"));
    TempDirectory copy;
    // File and log are copied as a pair while the writer is open, which is the state a killed
    // process leaves behind.
    fs::copy_file(dir.file("settings.db"), copy.file("settings.db"));
    // The temporary stream is closed at the end of this statement, so the log is complete before
    // the reader opens.
    std::ofstream(copy.file("settings.db-wal"), std::ios::binary) << log;
    SettingsStore reader(copy.path());
    EXPECT_EQ(reader.getString("a", ""), "two");
    // No note means the log was accepted as belonging to this file, in contrast to the foreign log
    // in the test above.
    EXPECT_TRUE(reader.notes().empty());
}

}  // namespace
