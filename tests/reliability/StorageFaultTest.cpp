// Every way the store can fail, on the real program: the data folder or its files in the way,
// a store that takes no writes, a disk that is full from the start or fills during play, a
// second program on the folder, a log of another database, a table of another shape. Each
// either keeps the player's data or says so: the expected words on stderr, the exit status, and
// the database as it was (its dump before and after the run), unless the player's own moves
// changed it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FailureReports.h"
#include "MoveLogReader.h"
#include "PngFile.h"
#include "ProgramRun.h"
#include "StoredStateCheck.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// Exit statuses the cases expect from the program. Each one goes with a message that a case also
// looks for, so a run that stops for another reason with the same status still fails the test.
constexpr int kNotSaved = 4;
constexpr int kFolderInUse = 5;
constexpr int kRulesCannotPlay = 6;
constexpr int kUnusable = 2;
// A user id the password database does not know.
constexpr uid_t kUnknownUser = 54321;
// SQLite's own result codes, 13 for a full disk and 10 for an I/O error. writeFault hands them to
// the fault library as decimal text.
constexpr int kFull = SQLITE_FULL;
constexpr int kIoError = SQLITE_IOERR;

// A file that cannot be opened reads as an empty string, without an exception.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The schema and every row of the store, read from a copy of the file and its log.
std::string dumpOf(const fs::path& data, const fs::path& scratch) {
    const fs::path file = data / "settings.db";
    // is_regular_file follows links and does not throw when the path leads through a plain file. A
    // folder, a link to nothing and a missing database therefore give the same text, and the cases
    // that start with one of them compare that text before and after.
    if (!fs::is_regular_file(file)) {
        return "(no file)";
    }
    // copy_file fails on a target that exists, and a log left from an earlier dump would be read
    // into this one, so the scratch folder starts empty.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    // Commits that were not yet moved into the database are found in the log alone, so it is
    // copied too. The copy keeps this check from changing what it checks: SQLite folds the log
    // into the file and deletes it when the last connection closes. The index file is left out, as
    // SQLite rebuilds it from the log.
    for (const char* suffix : {"", "-wal"}) {
        if (fs::exists(file.string() + suffix)) {
            fs::copy_file(file.string() + suffix, (scratch / "settings.db").string() + suffix);
        }
    }
    sqlite3* db = nullptr;
    std::string dump;
    sqlite3_open((scratch / "settings.db").c_str(), &db);
    sqlite3_stmt* rows = nullptr;
    // A row becomes one line, such as key_ranked_scores 2 '[]'. quote() writes the value as an SQL
    // literal, so the number 5 and the text '5' stay apart, and sorting by key makes two dumps
    // comparable whatever order the rows were written in. Without a settings table the statement
    // does not compile and the dump stays empty, which still differs from "(no file)".
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_schema UNION ALL SELECT * FROM (SELECT key || "
                           "' ' || type || ' ' || quote(value) FROM settings ORDER BY key)",
                           -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            dump += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            dump += '\n';
        }
    }
    // The statement has to go first, since sqlite3_close refuses a connection with an open
    // statement. Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return dump;
}

// Gives one environment entry: for a full disk and 150 writes it is QUORVEL_TEST_WRITE_FAULT=13
// 150. The cases use 0 for a fault at the start and 150 for one that is to strike during play.
std::string writeFault(int code, int writesBefore) {
    return "QUORVEL_TEST_WRITE_FAULT=" + std::to_string(code) + " " + std::to_string(writesBefore);
}

// The fault library goes in front of the sanitizer's runtime; the runtime is told to accept it.
std::vector<std::string> withFaultLibrary(const std::string& fault) {
    // Options already set for the test run are carried over in front of the added one. With the
    // variable unset the value is just ":verify_asan_link_order=0".
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The library's path is joined to the text before it at compile time, so the build has to
    // define the macro as a string literal.
    return {"LD_PRELOAD=" QUORVEL_FAULT_VFS_LIBRARY, fault,
            "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"};
}

// Permissions bind everyone but root: as root, the program runs as nobody for such cases.
std::vector<std::string> asUnprivileged() {
    if (geteuid() != 0) {
        return {};
    }
    // These words go in front of the program's own command line. setpriv wants to be told what to
    // do with the supplementary groups when the group changes; clearing them leaves the program no
    // group of root's through which a file would open after all.
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// Copies made by root belong to root. Without this step the program running as user 65534 would be
// stopped by the ownership of the files rather than by the restriction a case sets up. When the
// tests do not run as root, the files already belong to the user who runs the program.
void handToUnprivileged(const fs::path& path) {
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(path)) {
            // lchown changes a link itself and not its target. The asset root is mostly links into
            // the build, whose files must keep their owner; the iterator does not descend into
            // linked folders either.
            [[maybe_unused]] int ignored = lchown(entry.path().c_str(), 65534, 65534);
        }
        // The iterator yields what lies below the path but not the path itself, so the top folder
        // is done separately.
        [[maybe_unused]] int ignored = chown(path.c_str(), 65534, 65534);
    }
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a path that is not a folder gives an empty map instead of an exception.
    // The case whose data folder is a plain file needs this.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        // Folders are entered with a fixed text, so one that appears or goes changes the map as a
        // file would.
        files[entry.path().string()] = entry.is_regular_file() ? bytesOf(entry.path()) : "(folder)";
    }
    return files;
}

// An asset root beside the data folder: the build's pictures, fonts and sounds and its
// robots.csv, with score.csv as `table` leaves it (called with the path it would have).
fs::path assetsBeside(const fs::path& data, const std::function<void(const fs::path&)>& table) {
    // QUORVEL_ASSETS has to be set in the test's environment, as a path cannot be built from a
    // null pointer.
    const fs::path built = std::getenv("QUORVEL_ASSETS");
    fs::path root = data.parent_path() / "assets";
    fs::create_directories(root / "data");
    for (const char* folder : {"res", "fonts", "sounds"}) {
        // Links spare a copy of the build's assets. They need free names, which runCase provides
        // by clearing the case's folder before it calls arrange.
        fs::create_directory_symlink(built / folder, root / folder);
    }
    fs::create_symlink(built / "data" / "robots.csv", root / "data" / "robots.csv");
    // Nothing exists at this path yet, so a function that does nothing leaves the table missing,
    // and one may also make a folder of that name.
    table(root / "data" / "score.csv");
    return root;
}

std::vector<std::string> dataFolderFlag(const fs::path& data) {
    return {"--data-dir", data.string()};
}

// The asset path is worked out from the data folder in the same way as in assetsBeside; the two
// must stay in step, or the run would look for its assets in the wrong place.
std::vector<std::string> withAssetsBeside(const fs::path& data) {
    return {"--data-dir", data.string(), "--assets", (data.parent_path() / "assets").string()};
}

// Nothing stored changes; with Untouched no file in the data folder is even created or rewritten
// (a start refused before the store opens).
// RankingKeptAside: a game ends, and the ranking it found, which did not read whole, is kept
// under a key of its own while the new ranking takes its entries.
enum class Expect { Unchanged, OnlyLoggedMoves, Untouched, RankingKeptAside };

// The first entry can be read, the second has text for its score. The text holds no single quote,
// so quote() shows it unchanged, and the number is written 94156.0 so that it can be told from the
// same entry in the new ranking.
constexpr const char* kDamagedRanking =
    R"([{"score":94156.0,"time":120,"rank":"B"},{"score":"lost","time":1,"rank":"D"}])";

// One case: how to arrange it, how to start the program, and what must hold afterwards. The cases
// are filled in by position, so a field added in the middle shifts the values after it; one with a
// default can go at the end.
struct Fault {
    const char* name;
    // Prepares the case from a copy of a played folder at `data`; answers the folder to run on.
    std::function<fs::path(const fs::path& data)> arrange;
    // Command words put before the program, such as setpriv with its flags; empty to start it
    // directly.
    std::vector<std::string> prefix;
    std::vector<std::string> environment;
    bool play;  // autoplay (and log the moves) rather than only start and idle
    // The exit status the run must end with.
    int status;
    // Text that has to occur somewhere in the run's output.
    std::string words;
    // Which of the checks on the store runCase makes after the run.
    Expect store;
    // The flags that name the folders of the run.
    std::function<std::vector<std::string>(const fs::path& data)> folders = dataFolderFlag;
};

// One game folder is played once for the whole suite, and the tests that need a played store work
// on copies of it, so no case sees what another did to the data.
class StorageFaultTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps two runs of the tests at the same time out of each other's folders.
        root() = fs::temp_directory_path() / ("quorvel-storage-faults-" + std::to_string(getpid()));
        fs::remove_all(root());
        fs::create_directories(root());
        // The cases that drop root's rights run as another user, who must be able to get through
        // this folder to the case below it.
        fs::permissions(root(), fs::perms::all);
        const auto run = ProgramRun::of({"--headless", "--autoplay", "--seconds", "30", "--seed",
                                         "3", "--data-dir", (root() / "played").string()},
                                        (root() / "played.txt").string());
        ASSERT_EQ(run.exit.code, 0) << run.output;
    }
    static void TearDownTestSuite() { fs::remove_all(root()); }
    // The path is a local static so that the static set-up, the tear-down and the tests share one
    // object that is built at its first use.
    static fs::path& root() {
        static fs::path path;
        return path;
    }

    // Copies the played folder, lets the case arrange it, runs the program once and compares the
    // store with its state before the run. A failed ASSERT leaves only this function, so the cases
    // after it still run.
    void runCase(const Fault& fault) {
        SCOPED_TRACE(fault.name);
        const fs::path base = root() / "case";
        fs::remove_all(base);
        fs::create_directories(base);
        fs::permissions(base, fs::perms::all);
        fs::copy(root() / "played", base / "data", fs::copy_options::recursive);
        // Taken before a log is laid beside the file: what the player's file itself holds.
        std::string before = dumpOf(base / "data", base / "scratch-before");
        const fs::path data = fault.arrange(base / "data");
        // A case that runs on a folder of its own needs that folder's dump. For the others the
        // dump above stands: taken now, it would also read the foreign log one case lays beside
        // the file.
        if (data != base / "data") {
            before = dumpOf(data, base / "scratch-before");
        }

        // Taken after arrange, so that the case's own preparations do not count as changes made by
        // the program.
        const auto filesBefore = filesIn(data);
        std::vector<std::string> arguments = {"--headless", "--seconds", "20"};
        const auto folders = fault.folders(data);
        // The case's flags follow the common ones, so a case can give a flag again: the ranking
        // case adds --seconds 900 after the 20 above.
        arguments.insert(arguments.end(), folders.begin(), folders.end());
        // The log lies beside the data folder and not in it, where it would show up as a new file
        // in the check for Untouched.
        const fs::path log = base / "moves.log";
        if (fault.play) {
            arguments.insert(arguments.end(),
                             {"--autoplay", "--seed", "8", "--move-log", log.string()});
        }
        const auto run = ProgramRun::of(arguments, (base / "output.txt").string(), fault.prefix,
                                        fault.environment);
        EXPECT_TRUE(run.exit.exited) << run.output;
        EXPECT_EQ(run.exit.code, fault.status) << run.output;
        EXPECT_NE(run.output.find(fault.words), std::string::npos) << run.output;
        EXPECT_TRUE(failureReportsIn(run.output).empty()) << run.output;

        if (fault.store == Expect::RankingKeptAside) {
            const std::string after = dumpOf(data, base / "scratch-after");
            // The key goes on after this prefix with a part the test does not know, so the row is
            // looked up by the prefix. Without a match the positions used next would mean nothing,
            // hence the ASSERT.
            const auto kept = after.find("key_ranked_scores_unreadable_");
            ASSERT_NE(kept, std::string::npos) << after;
            // From the first space after the key to the end of its line: the type, then the quoted
            // value. The value must be the damaged text byte for byte, 94156.0 included.
            EXPECT_EQ(
                after.substr(after.find(' ', kept), after.find('\n', kept) - after.find(' ', kept)),
                std::string(" 2 '") + kDamagedRanking + "'");
            // The readable entry must have passed into the new ranking. There it is written 94156
            // without the fraction, so the text kept aside, which has 94156.0, cannot satisfy this
            // search.
            EXPECT_NE(after.find("{\"score\":94156,\"time\":120,\"rank\":\"B\"}"),
                      std::string::npos)
                << after;
            return;
        }
        if (fault.store != Expect::OnlyLoggedMoves) {
            EXPECT_EQ(dumpOf(data, base / "scratch-after"), before);
            if (fault.store == Expect::Untouched) {
                // The dump shows only schema and rows; this also notices a new lock, log or index
                // file. The maps are compared inside EXPECT_TRUE so that a failure does not print
                // whole database files.
                EXPECT_TRUE(filesIn(data) == filesBefore) << "a file of the data folder changed";
            }
            return;
        }
        const StoredState state = StoredState::read(data.string(), (base / "check").string());
        const auto logged = MoveLogReader::read(log.string());
        EXPECT_EQ(state.integrity, "ok");
        // back() below needs at least one entry. An empty log would also mean that the fault
        // struck before any move was saved, and the case would show nothing about play.
        ASSERT_FALSE(logged.empty()) << run.output;
        // The two have to agree in both directions: a move in the log that was not stored, or a
        // stored move missing from the log, makes them differ.
        EXPECT_TRUE(state.savedGame() == logged.back())
            << "the stored game is the last move that was saved";
    }
};

// A folder the program may not write to, as it runs: it reads the store and says it cannot save.
Fault unwritable(const char* name, const std::function<void(const fs::path& data)>& restrict) {
    return {name,
            [restrict](const fs::path& data) {
                // Ownership goes first and the restriction second, so that the permission bits a
                // case sets for the owner are the ones that bind the program.
                handToUnprivileged(data);
                restrict(data);
                return data;
            },
            asUnprivileged(),
            {},
            false,
            kNotSaved,
            "settings.db cannot be written",
            Expect::Unchanged};
}

// Tables the rules cannot play without, refused at start before anything is stored.
Fault withoutScores(const char* name, const std::function<void(const fs::path& table)>& table,
                    const char* words, std::vector<std::string> prefix = {}) {
    return {name,
            [table](const fs::path& data) {
                // The root's path is not passed on; withAssetsBeside derives it again from the
                // data folder when the flags are put together.
                assetsBeside(data, table);
                handToUnprivileged(data.parent_path() / "assets");
                return data;
            },
            std::move(prefix),
            {},
            true,
            kRulesCannotPlay,
            words,
            Expect::Untouched,
            withAssetsBeside};
}

// No folder named by a flag or variable, relative HOME and XDG_DATA_HOME (both ignored), and a
// user the password database does not know: the program, started in `here`, must not take the
// current folder for its data.
Fault withoutAHome(const fs::path& here) {
    const std::string user = std::to_string(kUnknownUser);
    return {"no home at all",
            [here](const fs::path&) {
                // This folder lies below the one runCase clears, so it is made here and not when
                // the list of cases is built. It has to exist before the run, because env changes
                // into it.
                fs::create_directories(here);
                // Open to all users, so that a program wrongly taking the current folder for its
                // data could write there and be noticed, rather than fail for lack of permission.
                fs::permissions(here, fs::perms::all);
                return here;
            },
            {"/usr/bin/setpriv", "--reuid=" + user, "--regid=" + user, "--clear-groups",
             "/usr/bin/env", "-u", "QUORVEL_DATA_DIR", "-C", here.string(), "HOME=relative/home",
             "XDG_DATA_HOME=relative/data"},
            {},
            true,
            kUnusable,
            "no folder for the game's data: no home",
            Expect::Untouched,
            [](const fs::path&) { return std::vector<std::string>{}; }};
}

// An output flag pointed at a file of the store, by the path `output` makes from the data
// folder: refused before anything is written.
Fault outputAtTheStore(const char* name, const char* flag, const char* storeFile,
                       const std::function<fs::path(const fs::path& data)>& output) {
    return {name,
            [](const fs::path& data) { return data; },
            {},
            {},
            false,
            kUnusable,
            std::string(flag) + " would overwrite the store's " + storeFile + " (",
            Expect::Untouched,
            [flag, output](const fs::path& data) {
                // runCase asks for the flags once per case, and this matters: `output` may create
                // a link, and a second call would find the name taken. The links are made beside
                // the data folder, so the file list taken just before stays true.
                return std::vector<std::string>{"--data-dir", data.string(), flag,
                                                output(data).string()};
            }};
}

// A ranking with a member that does not read; a whole game is played, so a new ranking is
// stored.
Fault aRankingNotReadWhole() {
    return {
        "a ranking that does not read whole",
        [](const fs::path& data) {
            // The temporary store is destroyed at the end of this statement, before the program
            // opens the folder.
            engine::SettingsStore(data.string()).setString("key_ranked_scores", kDamagedRanking);
            return data;
        },
        {},
        {},
        true,
        0,
        "the stored ranking could not be read whole; its text is kept under "
        "key_ranked_scores_unreadable_",
        Expect::RankingKeptAside,
        [](const fs::path& data) {
            // The repeated --seconds gives the game more time than the common 20, and --games 1
            // asks for one game. A ranking is stored when a game ends, so a shorter run might
            // never reach the point under test.
            return std::vector<std::string>{"--data-dir", data.string(), "--seconds",
                                            "900",        "--games",     "1"};
        }};
}

TEST_F(StorageFaultTest, EachFaultKeepsTheDataOrSaysSo) {
    // For cases whose fault comes from the environment or the flags and not from the folder.
    const auto same = [](const fs::path& data) { return data; };
    std::vector<Fault> faults = {
        {"the data folder is a file",
         [](const fs::path& data) {
             std::ofstream(data.parent_path() / "a-file") << "x";
             return data.parent_path() / "a-file";
         },
         {},
         {},
         false,
         kNotSaved,
         "a-file cannot be used (Not a directory)",
         Expect::Unchanged},
        {"settings.db is a folder",
         [](const fs::path& data) {
             fs::path other = data.parent_path() / "folder-db";
             // Makes both levels at once: a data folder that holds nothing but a folder with the
             // database's name.
             fs::create_directories(other / "settings.db");
             return other;
         },
         {},
         {},
         false,
         kNotSaved,
         "settings.db is a folder",
         Expect::Unchanged},
        {"settings.db is a link to nothing",
         [](const fs::path& data) {
             fs::path other = data.parent_path() / "link-db";
             fs::create_directories(other);
             // Were the program to create gone.db through the link, dumpOf would follow the link,
             // find a regular file and no longer answer "(no file)".
             fs::create_symlink(other / "gone.db", other / "settings.db");
             return other;
         },
         {},
         {},
         false,
         kNotSaved,
         "settings.db is a link to nothing",
         Expect::Unchanged},
        unwritable("a read-only settings.db",
                   [](const fs::path& data) {
                       // The folder itself stays writable here, so new files can be made beside
                       // the database while the database takes no change.
                       fs::permissions(data / "settings.db", fs::perms::owner_read |
                                                                 fs::perms::group_read |
                                                                 fs::perms::others_read);
                   }),
        unwritable("a read-only data folder",
                   [](const fs::path& data) {
                       // Reading and entering stay allowed, so the database can be found and
                       // opened, but no log or index file can be created beside it.
                       fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
                   }),
        unwritable("a leftover index file nobody may write",
                   [](const fs::path& data) {
                       // Made after ownership was handed over: under root the file belongs to root
                       // and the program, running as another user, may not even read it. Otherwise
                       // its owner can read it but not write.
                       std::ofstream(data / "settings.db-shm");
                       fs::permissions(data / "settings.db-shm", fs::perms::owner_read);
                   }),
        {"the disk is full at start",
         same,
         {},
         withFaultLibrary(writeFault(kFull, 0)),
         false,
         kNotSaved,
         "database or disk is full",
         Expect::Unchanged},
        {"the disk fills during play",
         same,
         {},
         withFaultLibrary(writeFault(kFull, 150)),
         true,
         kNotSaved,
         "failed (database or disk is full)",
         Expect::OnlyLoggedMoves},
        {"an I/O error during play",
         same,
         {},
         withFaultLibrary(writeFault(kIoError, 150)),
         true,
         kNotSaved,
         "failed (disk I/O error)",
         Expect::OnlyLoggedMoves},
        {"a log of another copy beside the file",
         [](const fs::path& data) {
             const fs::path other = data.parent_path() / "other-copy";
             // The store has to be open still when its log is copied, since SQLite removes the log
             // when the last connection closes. copy_file also needs the name free in the data
             // folder, so the played copy must have no log of its own.
             engine::SettingsStore copy(other.string());
             copy.setString("key_ranked_scores", "[]");
             copy.setString("key_saved_board_data", "another game");
             fs::copy_file(other / "settings.db-wal", data / "settings.db-wal");
             return data;
         },
         {},
         {},
         false,
         0,
         "written by another database, aside to",
         Expect::Unchanged},
        {"the asset root does not exist",
         same,
         {},
         {},
         true,
         kRulesCannotPlay,
         "the asset root /nonexistent/quorvel-assets does not exist",
         Expect::Untouched,
         [](const fs::path& data) {
             return std::vector<std::string>{"--data-dir", data.string(), "--assets",
                                             "/nonexistent/quorvel-assets"};
         }},
        withoutScores(
            "score.csv is missing", [](const fs::path&) {},
            "score.csv is missing from the asset root"),
        withoutScores(
            "score.csv is empty", [](const fs::path& table) { std::ofstream{table}; },
            "score.csv is empty; the game cannot start without it"),
        withoutScores(
            "score.csv pays for no chain",
            [](const fs::path& table) { std::ofstream(table) << "size,points\n0,5\n40,9\n"; },
            "score.csv holds no points for any chain size"),
        withoutScores(
            "score.csv is a folder", [](const fs::path& table) { fs::create_directory(table); },
            "score.csv cannot be read (it is a folder)"),
        withoutScores(
            "score.csv nobody may read",
            [](const fs::path& table) {
                // The table has a row for size 1, so it is neither missing nor empty, and what
                // stops the program is the permissions.
                std::ofstream(table) << "1,10\n";
                // No permission at all binds the owner too, but not root; that is why this case
                // drops root's rights when the tests run as root.
                fs::permissions(table, fs::perms::none);
            },
            "score.csv cannot be read (Permission denied)", asUnprivileged()),
    };
    // Each output names a file of the store by another route, and comparing the paths as text
    // would catch only the plain one.
    const std::vector<Fault> outputs = {
        outputAtTheStore("--record at the database", "--record", "settings.db",
                         [](const fs::path& data) { return data / "settings.db"; }),
        outputAtTheStore("--screenshot through a link to the log not there yet", "--screenshot",
                         "settings.db-wal",
                         [](const fs::path& data) {
                             fs::path link = data.parent_path() / "shot.png";
                             // The target does not exist yet, which a symbolic link allows.
                             // Writing a picture through the link would create a file in the log's
                             // place.
                             fs::create_symlink(data / "settings.db-wal", link);
                             return link;
                         }),
        outputAtTheStore("--move-log a hard link of the database", "--move-log", "settings.db",
                         [](const fs::path& data) {
                             fs::path link = data.parent_path() / "moves-hard.log";
                             // A hard link is a second name for the same file, so resolving the
                             // path does not lead back to settings.db; only the identity of the
                             // file shows it.
                             fs::create_hard_link(data / "settings.db", link);
                             return link;
                         }),
        outputAtTheStore("--record through .. to the lock", "--record", "quorvel.lock",
                         [](const fs::path& data) {
                             // Spells <case>/data/../data/quorvel.lock, which is the lock's own
                             // path by a detour.
                             return data.parent_path() / data.filename() / ".." / data.filename() /
                                    "quorvel.lock";
                         }),
    };
    faults.insert(faults.end(), outputs.begin(), outputs.end());
    faults.push_back(aRankingNotReadWhole());
    // Changing to another user takes root, and the case means something only while the password
    // database has no entry for that id. Otherwise it is left out.
    if (geteuid() == 0 && !getpwuid(kUnknownUser)) {
        faults.push_back(withoutAHome(root() / "case" / "current-folder"));
    }
    for (const Fault& fault : faults) {
        runCase(fault);
    }
}

TEST_F(StorageFaultTest, ASecondProgramOnTheFolderSaysWhoHoldsItAndTouchesNothing) {
    const fs::path data = root() / "held";
    fs::remove_all(data);
    fs::copy(root() / "played", data, fs::copy_options::recursive);
    const std::string before = dumpOf(data, root() / "held-before");
    // The test's own process holds the lock until the end of the test, which is why the message is
    // expected to name getpid().
    const engine::DataFolderLock lock(data.string());
    // Without the lock the second program would simply start, and the checks below would say
    // nothing about a folder in use.
    ASSERT_EQ(lock.state(), engine::DataFolderLock::State::Held);
    const auto run =
        ProgramRun::of({"--headless", "--autoplay", "--seconds", "5", "--data-dir", data.string()},
                       (root() / "held.txt").string());
    EXPECT_EQ(run.exit.code, kFolderInUse) << run.output;
    EXPECT_NE(run.output.find("in use by another quorvel (process " + std::to_string(getpid())),
              std::string::npos)
        << run.output;
    EXPECT_EQ(dumpOf(data, root() / "held-after"), before);
}

TEST_F(StorageFaultTest, ATableOfAnotherShapeIsMovedAsideUntouched) {
    const fs::path data = root() / "shape";
    fs::remove_all(data);
    fs::create_directories(data);
    sqlite3* db = nullptr;
    sqlite3_open((data / "settings.db").c_str(), &db);
    // Built with SQLite directly to get a table without a primary key, in which one key stands
    // twice.
    sqlite3_exec(
        db,
        "CREATE TABLE settings(key TEXT, type INTEGER, value);"
        "INSERT INTO settings VALUES('key_first_launch', 0, 0), ('key_first_launch', 0, 0)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read after the connection is closed, when the file is complete.
    const std::string bytes = bytesOf(data / "settings.db");
    const auto run = ProgramRun::of({"--headless", "--seconds", "3", "--data-dir", data.string()},
                                    (root() / "shape.txt").string());
    EXPECT_EQ(run.exit.code, 0) << run.output;
    const auto at = run.output.find("aside to ");
    ASSERT_NE(at, std::string::npos) << run.output;
    // "aside to " has 9 characters, so the path starts at `at` + 9 and runs to the end of the
    // line. With `at` 0 and the newline at 13 the length is 13 - 0 - 9 = 4, as for /x/y.
    const std::string moved = run.output.substr(at + 9, run.output.find('\n', at) - at - 9);
    EXPECT_EQ(bytesOf(moved), bytes);
}

// Files handed to the program that would have it run for hours, fill the memory or record what
// its replay cannot start from: each is refused with the line or the value at fault, and the
// store stays as it was.
TEST_F(StorageFaultTest, HostileInputFilesAreRefusedAndTheStoreKept) {
    const fs::path base = root() / "hostile";
    fs::remove_all(base);
    fs::create_directories(base);
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to a run.
    const auto file = [&base](const std::string& name, const std::string& text) {
        std::ofstream(base / name, std::ios::binary) << text;
        return (base / name).string();
    };
    const std::string start = "quorvel-input 1\nheader seed 3\n0 check ";
    // The asset root with every picture in it claiming 20000 x 20000 pixels.
    const fs::path assets = base / "assets";
    const fs::path shipped = std::getenv("QUORVEL_ASSETS");
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        // The path below the shipped root, repeated below the new one. A folder is visited before
        // its contents, so it exists by the time a file is put in it.
        const fs::path copy = assets / fs::relative(entry.path(), shipped);
        if (entry.is_directory()) {
            fs::create_directories(copy);
        } else if (entry.path().extension() == ".png") {
            // 20000 x 20000 is 400,000,000 pixels, far above the limit of 16,777,216 the message
            // names.
            std::ofstream(copy, std::ios::binary) << PngFile::claiming(20000, 20000);
        } else {
            fs::create_symlink(entry.path(), copy);
        }
    }
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // The refused inputs end with status 2. The oversized pictures end with 0: the program
        // reports them and still runs to its normal end.
        int status;
        std::string words;
    } inputs[] = {
        {"an endless line", {"--replay", "/dev/zero"}, 2, "line 1: longer than 4096 characters"},
        {"a checkpoint cut short",
         {"--replay", file("cut.rec", start + "0123abcd\nend 60\n")},
         2,
         "line 3: bad event"},
        {"a checkpoint that is not hex",
         {"--replay", file("hex.rec", start + "0123456789abcdeg\nend 60\n")},
         2,
         "line 3: bad event"},
        {"a recording without its end",
         {"--replay", file("open.rec", start + "0123456789abcdef\n5 down 0 1 2\n")},
         2,
         "stops at line 4 without its \"end <frame>\" line"},
        {"a density the header cannot hold",
         {"--density", "1e-7", "--record", (base / "dense.rec").string()},
         2,
         "the density 1e-07 cannot be recorded exactly"},
        {"a frame size past 31 bits",
         {"--frame-size", "2147483647x100", "--record", (base / "wide.rec").string()},
         2,
         "the frame-size 2147483648x100 cannot be recorded exactly"},
        {"pictures claiming 20000 x 20000 pixels",
         {"--assets", assets.string()},
         0,
         "claims 20000 x 20000 pixels, more than the 16777216 a picture may have"},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const fs::path data = base / "data";
        // Each input gets a fresh copy of the played folder, so a store changed by one input
        // cannot hide or cause a failure in the next.
        fs::remove_all(data);
        fs::copy(root() / "played", data, fs::copy_options::recursive);
        const std::string before = dumpOf(data, base / "scratch-before");
        std::vector<std::string> arguments = {"--headless", "--seconds", "5", "--data-dir",
                                              data.string()};
        arguments.insert(arguments.end(), input.arguments.begin(), input.arguments.end());
        const auto run = ProgramRun::of(arguments, (base / "output.txt").string());
        EXPECT_TRUE(run.exit.exited) << run.output;
        EXPECT_EQ(run.exit.code, input.status) << run.output;
        EXPECT_NE(run.output.find(input.words), std::string::npos) << run.output;
        EXPECT_TRUE(failureReportsIn(run.output).empty()) << run.output;
        EXPECT_EQ(dumpOf(data, base / "scratch-after"), before);
    }
    // The refusal has to come before the output file is opened. The recordings lie outside the
    // data folder the loop replaces, so they can be checked for after all the runs.
    EXPECT_FALSE(fs::exists(base / "dense.rec")) << "nothing is recorded";
    EXPECT_FALSE(fs::exists(base / "wide.rec")) << "nothing is recorded";
}

}  // namespace
