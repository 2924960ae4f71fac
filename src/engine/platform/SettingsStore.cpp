#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// WAL keeps its index in shared memory, which the browser's file system cannot map; there the
// store keeps a rollback journal.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
#endif

constexpr const char* kFileName = "settings.db";

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "value) WITHOUT ROWID";

bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// A sound file with tables but no "settings" table is not ours: the journal of another database
// left beside ours is replayed over it like this. Adding our table to it would lose the values
// the file held before the journal; moving it aside keeps them.
bool holdsOnlyForeignTables(sqlite3* db) {
    sqlite3_stmt* tables = nullptr;
    bool foreign = false;
    if (sqlite3_prepare_v2(db,
                           "SELECT count(*), count(*) FILTER (WHERE name = 'settings') "
                           "FROM sqlite_schema WHERE type = 'table'",
                           -1, &tables, nullptr) == SQLITE_OK &&
        sqlite3_step(tables) == SQLITE_ROW) {
        foreign = sqlite3_column_int(tables, 0) > 0 && sqlite3_column_int(tables, 1) == 0;
    }
    sqlite3_finalize(tables);
    return foreign;
}

}  // namespace

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    store_.beginBatch();
}

SettingsStore::Batch::~Batch() {
    store_.endBatch();
}

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<SettingsStore>(Files::shared().writableDirectory());
        StartTrace::mark("settings store opened");
    }
    return *slot;
}

SettingsStore& SettingsStore::openSharedAt(const std::string& directory) {
    auto& slot = sharedSlot();
    slot.reset();
    slot = std::make_unique<SettingsStore>(directory);
    return *slot;
}

void SettingsStore::resetShared() {
    sharedSlot().reset();
}

SettingsStore::SettingsStore(const std::string& directory) {
    if (directory.empty()) {
        openInMemory();
        return;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    std::string file = (fs::path(directory) / kFileName).string();
    OpenResult result = openAt(file);
    if (result == OpenResult::Damaged) {
        // Renamed while still open: closing the last connection deletes the "-wal" and "-shm"
        // files by name, and the log may be what a later look at the damage needs.
        moveAside(file);
        close();
        result = openAt(file);
    }
    if (result != OpenResult::Ok) {
        close();
        openInMemory();
        return;
    }
    path_ = file;
}

SettingsStore::~SettingsStore() {
    while (batchDepth_ > 0) {
        endBatch();
    }
    close();
}

SettingsStore::OpenResult SettingsStore::openAt(const std::string& file) {
    int code =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, 5000);

    // quick_check answers one row "ok" for a sound file; a garbage or truncated file either
    // fails to step at all (not a database) or answers a list of problems.
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
    }
    const unsigned char* answer = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    bool sound = answer && std::string_view(reinterpret_cast<const char*>(answer)) == "ok";
    if (code == SQLITE_ROW || code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_OK) {
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (!sound || holdsOnlyForeignTables(db_)) {
        return OpenResult::Damaged;
    }

    for (const char* pragma : {kJournalMode, "PRAGMA synchronous=FULL"}) {
        code = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    return prepare();
}

SettingsStore::OpenResult SettingsStore::prepare() {
    int code = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    }
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&select_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Entry& entry : entries) {
        code = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement,
                                  nullptr);
        if (code != SQLITE_OK) {
            // A readable database whose "settings" table has another shape is not ours either.
            return code == SQLITE_ERROR || isDamage(code) ? OpenResult::Damaged
                                                          : OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

void SettingsStore::openInMemory() {
    close();
    inMemory_ = true;
    path_.clear();
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK) {
        prepare();
    }
}

void SettingsStore::close() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &delete_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SettingsStore::moveAside(const std::string& file) {
    std::string target = file + ".damaged-" + utcStamp();
    for (int n = 1; exists(target); ++n) {
        target = file + ".damaged-" + utcStamp() + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(file, target, error);
    if (error) {
        return;
    }
    movedAsidePath_ = target;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (exists(file + suffix)) {
            fs::rename(file + suffix, target + suffix, error);
        }
    }
}

bool SettingsStore::find(std::string_view key, ValueType type) {
    if (!select_) {
        return false;
    }
    sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    bool found = sqlite3_step(select_) == SQLITE_ROW &&
                 sqlite3_column_int(select_, 0) == static_cast<int>(type);
    if (!found) {
        sqlite3_reset(select_);
        sqlite3_clear_bindings(select_);
    }
    return found;
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) {
    if (!find(key, ValueType::Bool)) {
        return defaultValue;
    }
    bool value = sqlite3_column_int(select_, 1) != 0;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) {
    if (!find(key, ValueType::Int)) {
        return defaultValue;
    }
    std::int32_t value = static_cast<std::int32_t>(sqlite3_column_int64(select_, 1));
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

std::string SettingsStore::getString(std::string_view key, const std::string& defaultValue) {
    if (!find(key, ValueType::String)) {
        return defaultValue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    std::string value = text ? std::string(text, sqlite3_column_bytes(select_, 1)) : std::string();
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

void SettingsStore::upsert(std::string_view key, ValueType type) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    step(upsert_);
    if (writeObserver_) {
        writeObserver_(key);
    }
}

void SettingsStore::setBool(std::string_view key, bool value) {
    if (!upsert_) {
        return;
    }
    sqlite3_bind_int(upsert_, 3, value ? 1 : 0);
    upsert(key, ValueType::Bool);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    if (!upsert_) {
        return;
    }
    sqlite3_bind_int(upsert_, 3, value);
    upsert(key, ValueType::Int);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    if (!upsert_) {
        return;
    }
    sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    upsert(key, ValueType::String);
}

void SettingsStore::remove(std::string_view key) {
    if (!delete_) {
        return;
    }
    sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    step(delete_);
    if (writeObserver_) {
        writeObserver_(key);
    }
}

bool SettingsStore::contains(std::string_view key) {
    if (!select_) {
        return false;
    }
    sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

void SettingsStore::step(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void SettingsStore::beginBatch() {
    if (batchDepth_++ == 0 && begin_) {
        step(begin_);
    }
}

void SettingsStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !commit_) {
        return;
    }
    if (sqlite3_get_autocommit(db_)) {
        return;
    }
    int code = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (code != SQLITE_DONE) {
        step(rollback_);
    }
}

}  // namespace engine
