/*
 * Checks that an output path is recognised when it leads to one of the files of the program's data
 * store, whichever way it gets there. Each test gets a new folder tree with a store folder, a
 * second folder and a link to the store. One test passes paths straight to the lookup and expects
 * the store file's real path or an empty string. The other sets them as program options and checks
 * the message built from them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "main/OutputGuard.h"
#include "main/ProgramOptions.h"

namespace {

namespace fs = std::filesystem;

class OutputGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quorvel-output-guard-" + std::to_string(getpid()));
        // Process ids are reused, so a run that was cut short may have left a folder of this name
        // behind.
        fs::remove_all(root_);
        fs::create_directories(data() / "screenshots");
        fs::create_directories(root_ / "elsewhere");
        std::ofstream(data() / "settings.db") << "database";
        std::ofstream(data() / "quorvel.lock") << "1";
        std::ofstream(data() / "notes.txt") << "mine";
        fs::create_symlink(data(), root_ / "linked-data");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path data() const { return root_ / "data"; }
    fs::path root_;
};

TEST_F(OutputGuardTest, AnyPathToAStoreFileIsFoundAndOnlyThose) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_symlink(data() / "settings.db", elsewhere / "link.png");
    // A symbolic link may point to a file that does not exist. Writing through this one would
    // create the store's log, so it has to be found as well.
    fs::create_symlink(data() / "settings.db-wal", elsewhere / "link-to-nothing-yet.rec");
    fs::create_symlink(elsewhere / "link.png", elsewhere / "link-to-link.png");
    // A hard link has no target path to follow, so only the identity of the file itself can show
    // that it is the database.
    fs::create_hard_link(data() / "settings.db", elsewhere / "hard.png");
    fs::create_symlink(data() / "notes.txt", elsewhere / "link-to-notes.log");
    // Has the database's name but lies in another folder, so matching by name alone would wrongly
    // report it.
    std::ofstream(elsewhere / "settings.db") << "another folder's";
    struct Case {
        const char* name;
        fs::path output;
        fs::path store;  // empty: not a store file
    } cases[] = {
        {"the database", data() / "settings.db", data() / "settings.db"},
        {"its log, not there yet", data() / "settings.db-wal", data() / "settings.db-wal"},
        {"its index", data() / "settings.db-shm", data() / "settings.db-shm"},
        {"its journal", data() / "settings.db-journal", data() / "settings.db-journal"},
        {"the lock", data() / "quorvel.lock", data() / "quorvel.lock"},
        {"through ..", data() / "screenshots" / ".." / "settings.db", data() / "settings.db"},
        {"through a linked folder", root_ / "linked-data" / "quorvel.lock",
         data() / "quorvel.lock"},
        {"a link", elsewhere / "link.png", data() / "settings.db"},
        {"a link to a link", elsewhere / "link-to-link.png", data() / "settings.db"},
        {"a link to a log not there yet", elsewhere / "link-to-nothing-yet.rec",
         data() / "settings.db-wal"},
        {"a hard link", elsewhere / "hard.png", data() / "settings.db"},
        {"another file of the folder", data() / "notes.txt", {}},
        {"a link to it", elsewhere / "link-to-notes.log", {}},
        {"a name like the database's", data() / "settings.db.png", {}},
        {"a screenshot in its folder", data() / "screenshots" / "shot.png", {}},
        {"a database of another folder", elsewhere / "settings.db", {}},
    };
    for (const Case& c : cases) {
        // For paths outside the store the expected path is empty, so the same comparison also
        // proves that nothing was found.
        EXPECT_EQ(OutputGuard::storeFileNamedBy(c.output.string(), data().string()),
                  c.store.string())
            << c.name;
    }
    // The data folder given through its link finds the same files.
    EXPECT_EQ(OutputGuard::storeFileNamedBy(elsewhere / "hard.png", root_ / "linked-data"),
              (data() / "settings.db").string());
}

TEST_F(OutputGuardTest, TheMessageNamesTheFlagAndTheFile) {
    ProgramOptions options;
    options.screenshot = (root_ / "elsewhere" / "shot.png").string();
    // The path goes through the linked folder, so the message has to show both the real file and
    // the path as it was given. The harmless screenshot option must not be named.
    options.moveLog = (root_ / "linked-data" / "settings.db-wal").string();
    EXPECT_EQ(OutputGuard::problem(options, data().string()),
              "--move-log would overwrite the store's settings.db-wal (" +
                  (data() / "settings.db-wal").string() + ", given as " + options.moveLog +
                  "); choose another file");
    // With only the screenshot left, no option leads to a store file and the message is empty.
    options.moveLog.clear();
    EXPECT_EQ(OutputGuard::problem(options, data().string()), "");
    options.statusFile = (data() / "quorvel.lock").string();
    EXPECT_NE(OutputGuard::problem(options, data().string()).find("--status-file would"),
              std::string::npos);
}

}  // namespace
