#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
// A file that is not a sound database is renamed to "settings.db.damaged-<time>" (never
// deleted) and a fresh one is opened; when no file can be opened at all the store lives in
// memory for this run. Errors are never reported to callers: a failed write is simply lost.
//
// `shared()` opens the store in `Files::shared().writableDirectory()` on first use; tests open
// one at a directory of their own with `openSharedAt` and drop it with `resetShared`.
class SettingsStore {
  public:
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

    static SettingsStore& shared();
    static SettingsStore& openSharedAt(const std::string& directory);
    static void resetShared();

    // Opens "settings.db" in `directory`; an empty directory name opens a store in memory.
    explicit SettingsStore(const std::string& directory);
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

    // Called with the key after every set or remove has been handed to the database; tests use it
    // to stop a process in the middle of a group of writes.
    void setWriteObserver(std::function<void(std::string_view key)> observer) {
        writeObserver_ = std::move(observer);
    }

    bool inMemory() const { return inMemory_; }
    // Where the database lives; empty for a store in memory.
    const std::string& path() const { return path_; }
    // The name the damaged file was moved to when this store opened; empty when none was.
    const std::string& movedAsidePath() const { return movedAsidePath_; }

  private:
    enum class ValueType : int { Bool = 0, Int = 1, String = 2 };
    enum class OpenResult { Ok, Damaged, Failed };

    OpenResult openAt(const std::string& file);
    OpenResult prepare();
    void openInMemory();
    void close();
    void moveAside(const std::string& file);

    // Steps the lookup of `key`; true (and the row left for reading) when the key holds a
    // value of `type`. The caller resets the statement after reading.
    bool find(std::string_view key, ValueType type);
    void upsert(std::string_view key, ValueType type);
    void step(sqlite3_stmt* statement);
    void beginBatch();
    void endBatch();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int batchDepth_ = 0;
    bool inMemory_ = false;
    std::string path_;
    std::string movedAsidePath_;
    std::function<void(std::string_view key)> writeObserver_;
};

}  // namespace engine
