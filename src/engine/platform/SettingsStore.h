#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value store for everything the program remembers between runs: booleans, 32-bit
// integers and strings under text keys, kept in one SQLite file "settings.db" in the writable
// directory, table `settings(key TEXT PRIMARY KEY, type INTEGER, value)`.
//
// Every set is its own committed transaction (WAL journal, synchronous=FULL), so a value is on
// disk once the call returns. A `Batch` groups several writes into one transaction instead.
// A value read under another type than it was stored with answers the caller's default.
//
// Nothing is lost silently. A write whose commit fails (a full disk, an I/O error, a file made
// read-only, another program holding the database) stays in memory as the truth: reads answer
// it, and every later commit tries it again with whatever else changed, until one lands. While
// values wait, `problem()` says what is wrong and where. A file that is not a sound database of
// ours (damaged, or a "settings" table of another shape) is renamed to
// "settings.db.damaged-<time>" untouched and a fresh one is opened; a log beside it that belongs
// to another database is renamed to "settings.db-wal.foreign-<time>" before anything can replay
// it (`notes()` tells both). A folder that cannot hold the file, or a file that cannot be
// written, leaves the store in memory for the run, holding whatever the file could still be
// read for, with `problem()` saying so for the whole run.
//
// Whether the file takes writes is proven by one committed write. A store opened with
// `Proof::WithFirstWrite` makes it when first written to or when `proveWritable()` is called, so
// a program can show its first frame before waiting for the disk's sync; reads before it answer
// the file as a proven store would.
//
// `shared()` opens the store in `Files::shared().writableDirectory()` on first use, proving with
// the first write; tests open one at a directory of their own with `openSharedAt` and drop it
// with `resetShared`.
class SettingsStore {
  public:
    // The database file in its folder; SQLite keeps beside it the same name with "-wal" and
    // "-shm" (or "-journal").
    static constexpr const char* kFileName = "settings.db";

    // Groups the writes made while it lives into one transaction; scopes that open while another
    // is alive join it, and only the outermost one commits.
    class Batch {
      public:
        explicit Batch(SettingsStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };

    enum class Proof { AtOpen, WithFirstWrite };

    static SettingsStore& shared();
    static SettingsStore& openSharedAt(const std::string& directory);
    static void resetShared();

    // Opens "settings.db" in `directory`; an empty directory name opens a store in memory.
    explicit SettingsStore(const std::string& directory, Proof proof = Proof::AtOpen);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(std::string_view key, bool defaultValue);
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue);
    std::string getString(std::string_view key, const std::string& defaultValue);
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, std::int32_t value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    bool contains(std::string_view key);

    // Makes the committed write that shows the file takes writes, if it is still to be made. A
    // file that does not take it leaves the store in memory for the run, holding what the file
    // reads, and the observers are told.
    void proveWritable();

    // Called with the key after every set or remove has been handed to the database; tests use it
    // to stop a process in the middle of a group of writes.
    void setWriteObserver(std::function<void(std::string_view key)> observer) {
        writeObserver_ = std::move(observer);
    }

    // Observers are called with `problem()` whenever a new problem arises (not again for the
    // same one while it lasts), and with the empty string when saving works again. The answer
    // names the observer for `removeProblemObserver`.
    using ProblemObserver = std::function<void(const std::string& problem)>;
    int addProblemObserver(ProblemObserver observer);
    void removeProblemObserver(int id);
    // What keeps the values from the disk, in a sentence that names the file; empty while
    // everything set is on disk.
    const std::string& problem() const {
        return openProblem_.empty() ? commitProblem_ : openProblem_;
    }
    // Counts the problems that arose, so a notice dismissed for one can come back for the next.
    int problemCount() const { return problemCount_; }
    std::size_t unsavedCount() const { return unsaved_.size(); }
    // True while a change of `key` waits for its commit.
    bool isUnsaved(std::string_view key) const { return unsaved_.find(key) != unsaved_.end(); }
    // What was set aside when the store opened (damaged files, foreign logs), one sentence each.
    const std::vector<std::string>& notes() const { return notes_; }
    // How long a commit waits for another connection's lock before it fails (and is retried
    // with the next change).
    void setBusyTimeout(int milliseconds);

    bool inMemory() const { return inMemory_; }
    // Where the database lives; empty for a store in memory.
    const std::string& path() const { return path_; }
    // The name the damaged file was moved to when this store opened; empty when none was.
    const std::string& movedAsidePath() const { return movedAsidePath_; }

  private:
    enum class ValueType : int { Bool = 0, Int = 1, String = 2 };
    enum class OpenResult { Ok, Damaged, Unwritable };
    struct Value {
        ValueType type = ValueType::Int;
        std::int64_t number = 0;
        std::string text;
    };
    // A value waiting for its commit; nothing for a removal.
    using Unsaved = std::optional<Value>;

    void open(const std::string& directory);
    OpenResult openAt(const std::string& file);
    OpenResult checkContents();
    OpenResult makeReady();
    bool writeProof();
    bool prepare();
    void openInMemory();
    void openReadOnlyCopy(const std::string& file, const std::string& reason);
    void close();
    void moveAside(const std::string& file);
    void setAsideForeignLog(const std::string& file);
    void failOpen(const std::string& problem);
    std::string lastError() const;

    // The waiting value of `key`, or null when the key has none.
    const Unsaved* unsavedValue(std::string_view key) const;
    // Steps the lookup of `key`; true (and the row left for reading) when the key holds a
    // value of `type`. The caller resets the statement after reading.
    bool find(std::string_view key, ValueType type);
    void set(std::string_view key, Unsaved value);
    void commitUnsaved();
    bool writeUnsaved();
    bool step(sqlite3_stmt* statement);
    void reportCommitProblem(const std::string& problem);
    void tellObservers(const std::string& problem);
    void beginBatch();
    void endBatch();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    // Writes page 1 with the file's id in every transaction, so the log carries it.
    sqlite3_stmt* stamp_ = nullptr;
    std::uint32_t fileId_ = 0;
    int batchDepth_ = 0;
    bool inMemory_ = false;
    bool proofPending_ = false;
    std::string path_;
    std::string movedAsidePath_;
    std::map<std::string, Unsaved, std::less<>> unsaved_;
    std::string openError_;
    std::string openProblem_;
    std::string commitProblem_;
    int problemCount_ = 0;
    std::vector<std::string> notes_;
    std::function<void(std::string_view key)> writeObserver_;
    std::map<int, ProblemObserver> problemObservers_;
    int nextObserverId_ = 1;
};

}  // namespace engine
