// A settings database the program cannot trust is moved aside, never deleted, and the game
// starts fresh on a new one; a journal of another database is set aside and the player's file
// kept; a journal that belongs to nothing is simply ignored.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FailureReports.h"
#include "ProgramRun.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFillerKeys = 300;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// The number of stored values whose key begins with `prefix`, read from a copy of `file` alone
// (any journal beside the original is left out); -1 when the copy does not read.
int valuesIn(const fs::path& file, const std::string& prefix) {
    const fs::path copy = file.string() + ".inspect";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    int count = -1;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM settings WHERE key LIKE ?1 || '%'", -1, &query,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(query, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) {
            count = sqlite3_column_int(query, 0);
        }
    }
    sqlite3_finalize(query);
    sqlite3_close_v2(db);
    fs::remove(copy);
    return count;
}

// The write-ahead log of another database, with committed pages the checkpoint has not taken.
std::string foreignJournal(const fs::path& directory) {
    const fs::path other = directory / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE notes(a, b);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO notes SELECT i, printf('%.300c', 'z') FROM n;",
                 nullptr, nullptr, nullptr);
    std::string journal = bytesOf(other.string() + "-wal");
    sqlite3_close(db);
    fs::remove(other);
    return journal;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& database)> apply;
    bool movedAside;  // false: the file is sound and is kept with the player's values
};

class DamagedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvel-damaged-store-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A sound store of the program's own making, large enough to span many pages.
    fs::path storeWithPlayerValues(const fs::path& directory) {
        engine::SettingsStore store(directory.string());
        for (int i = 0; i < kFillerKeys; ++i) {
            store.setString("player_value_" + std::to_string(i), std::string(200, 'p'));
        }
        return directory / "settings.db";
    }

    fs::path root_;
};

TEST_F(DamagedStoreTest, TheGameStartsFreshAndTheDamagedFileStays) {
    const std::vector<Damage> damages = {
        {"truncated", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2 + 123); },
         true},
        {"random bytes", [](const fs::path& db) { writeBytes(db, randomBytes(20000, 5)); }, true},
        {"the journal of another database",
         [this](const fs::path& db) { writeBytes(db.string() + "-wal", foreignJournal(root_)); },
         false},
        {"a journal of random bytes",
         [](const fs::path& db) { writeBytes(db.string() + "-wal", randomBytes(9000, 6)); }, false},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path data = root_ / "data";
        fs::remove_all(data);
        const fs::path database = storeWithPlayerValues(data);
        damage.apply(database);
        const std::string damagedBytes = bytesOf(database);

        const auto run =
            ProgramRun::of({"--headless", "--seconds", "3", "--data-dir", data.string()},
                           (root_ / "output.txt").string());
        EXPECT_TRUE(run.exit.exited && run.exit.code == 0) << run.output;
        EXPECT_TRUE(failureReportsIn(run.output).empty()) << run.output;

        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                moved.push_back(entry.path());
            }
        }
        // The new store is sound and holds what the launch writes, the part-0 unlocks.
        EXPECT_EQ(valuesIn(database, "key_color_1_part_0_unlocked"), 1);
        if (!damage.movedAside) {
            EXPECT_TRUE(moved.empty()) << run.output;
            EXPECT_EQ(valuesIn(database, "player_value_"), kFillerKeys);
            continue;
        }
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(bytesOf(moved[0]), damagedBytes);
        EXPECT_NE(run.output.find("moved the damaged"), std::string::npos) << run.output;
        EXPECT_EQ(valuesIn(database, "player_value_"), 0);
    }
}

}  // namespace
