/*
 * Keeps typed settings in one SQLite file and falls back to a database in memory when that file
 * cannot be used. Opening runs through checks of the folder, the file and its log, then the
 * contents, then the journal mode and prepared statements; each failure ends in a rename and a
 * second try or in the memory store. A write first lands in the map of waiting values, and a
 * commit hands that whole map to SQLite in one transaction and empties it on success. Reads ask
 * that map before the database, so a value that has not been committed still wins over the stored
 * one.
 */
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/platform/WalFile.h"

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

// Applies from the moment a file is opened, so the checks made while opening wait for another
// connection's lock too, until `setBusyTimeout` sets another span.
constexpr int kDefaultBusyMilliseconds = 2000;

// The one table of the file, exactly as SQLite keeps its definition.
constexpr const char* kTableDefinition =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
    "ROWID";

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. Codes such as busy or I/O errors are not damage, and a file that
// gave one must stay where it is.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

// UTC keeps the names independent of the machine's time zone, and year-first order makes them sort
// by time. The text has one-second resolution, so two names can collide; `freeName` settles that.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The error_code overload does not throw; a path that cannot be examined counts as absent, and so
// does a link whose target is missing.
bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// A free name beginning with `base`: the name itself, else with -1, -2 … appended.
std::string freeName(const std::string& base) {
    std::string name = base;
    // The "-wal" name must be free as well, because `moveAside` puts the log there. If "x" is
    // taken and "x-1-wal" exists, the answer is "x-2".
    for (int n = 1; exists(name) || exists(name + "-wal"); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Why the database file cannot be at `file`, or empty when it can (missing or a regular file).
std::string whyNotAFile(const std::string& file) {
    std::error_code error;
    // `symlink_status` looks at the link itself and `status` at what it points to. Both are needed
    // to tell a missing file, which may be created, from a link whose target is gone, which is
    // refused.
    const fs::file_status link = fs::symlink_status(file, error);
    if (error || link.type() == fs::file_type::not_found) {
        return {};
    }
    const fs::file_status target = fs::status(file, error);
    if (link.type() == fs::file_type::symlink && target.type() == fs::file_type::not_found) {
        return "is a link to nothing";
    }
    if (target.type() == fs::file_type::directory) {
        return "is a folder";
    }
    if (target.type() != fs::file_type::regular) {
        return "is not a regular file";
    }
    return {};
}

std::string whyNotAFolder(const std::string& directory) {
    std::error_code error;
    // Creates missing parents too, and reports no error when the folder is already there.
    fs::create_directories(directory, error);
    if (error) {
        return error.message();
    }
    if (!fs::is_directory(directory, error)) {
        return "it is not a folder";
    }
    return {};
}

// The one row of sqlite_schema that our file holds, or why the schema is not ours.
enum class Schema { Empty, Ours, Foreign, Unreadable };

// The stored SQL text must equal kTableDefinition character for character, so even a change of
// spacing there would make existing files count as foreign and be moved aside. Any additional
// table, index or view also makes the answer Foreign.
Schema schemaOf(sqlite3* db) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &query, nullptr) !=
        SQLITE_OK) {
        return Schema::Unreadable;
    }
    int rows = 0;
    bool ours = true;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(query)) == SQLITE_ROW) {
        ++rows;
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(query, 2));
        // `sql` is null for objects SQLite makes by itself, such as automatic indexes; those count
        // as not ours.
        ours = ours && sql && std::string_view(sql) == kTableDefinition;
    }
    sqlite3_finalize(query);
    if (code != SQLITE_DONE) {
        // A damage code met while stepping leads to the file being moved aside; another failure,
        // such as a lock held elsewhere, leaves it in place.
        return isDamage(code) ? Schema::Foreign : Schema::Unreadable;
    }
    if (rows == 0) {
        return Schema::Empty;
    }
    return rows == 1 && ours ? Schema::Ours : Schema::Foreign;
}

// quick_check answers one row "ok" for a sound file; a garbage or truncated file either fails to
// step at all (not a database) or answers a list of problems. Answers the SQLite code of a
// failure to check, SQLITE_OK when the check ran.
int quickCheck(sqlite3* db, bool& sound) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
    }
    // The text belongs to the statement and is gone after sqlite3_finalize, so `sound` is worked
    // out before that call.
    const unsigned char* answer = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    sound = answer && std::string_view(reinterpret_cast<const char*>(answer)) == "ok";
    // Having got an answer is success here even when the answer lists problems; callers must look
    // at both the returned code and `sound`.
    if (code == SQLITE_ROW || code == SQLITE_DONE) {
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    return code;
}

// A failed read answers 0, the same as a file that carries no id; `makeReady` then draws one.
std::uint32_t userVersionOf(sqlite3* db) {
    sqlite3_stmt* query = nullptr;
    std::uint32_t version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        version = static_cast<std::uint32_t>(sqlite3_column_int64(query, 0));
    }
    sqlite3_finalize(query);
    return version;
}

// The range leaves out 0, which means "no id", and stops at 2147483647 because user_version is a
// signed 32-bit number.
std::uint32_t freshFileId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> id(1, 0x7fffffff);
    return id(device);
}

}  // namespace

// Holds a reference, so the store must outlive the batch.
SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    store_.beginBatch();
}

SettingsStore::Batch::~Batch() {
    store_.endBatch();
}

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<SettingsStore>(Files::shared().writableDirectory(),
                                               Proof::WithFirstWrite);
        StartTrace::mark("settings store opened");
    }
    return *slot;
}

// The old store is destroyed before the new one is built, so its last commit and its close are
// done when the same folder is opened again. References taken from `shared()` earlier are dangling
// afterwards.
SettingsStore& SettingsStore::openSharedAt(const std::string& directory) {
    auto& slot = sharedSlot();
    slot.reset();
    slot = std::make_unique<SettingsStore>(directory);
    return *slot;
}

// Destroys the store, which commits what waits; the next `shared()` opens it anew in the writable
// directory.
void SettingsStore::resetShared() {
    sharedSlot().reset();
}

// An empty name is a request for memory, not a failure: `problem()` stays empty and no proof is
// left pending.
SettingsStore::SettingsStore(const std::string& directory, Proof proof) {
    if (directory.empty()) {
        openInMemory();
        return;
    }
    proofPending_ = proof == Proof::WithFirstWrite;
    open(directory);
}

// Waiting values get one last try, and it has to come before `close()`, which finalizes the
// statements the commit needs.
SettingsStore::~SettingsStore() {
    batchDepth_ = 0;
    commitUnsaved();
    close();
}

void SettingsStore::open(const std::string& directory) {
    if (const std::string why = whyNotAFolder(directory); !why.empty()) {
        failOpen("the data folder " + directory + " cannot be used (" + why + ")");
        return;
    }
    const std::string file = (fs::path(directory) / kFileName).string();
    if (const std::string why = whyNotAFile(file); !why.empty()) {
        failOpen(file + " " + why);
        return;
    }
    // Must come before `openAt`: the first read through SQLite would already take the log's
    // contents as part of the database.
    setAsideForeignLog(file);
    OpenResult result = openAt(file);
    if (result == OpenResult::Damaged) {
        // Renamed while still open: closing the last connection deletes the "-wal" and "-shm"
        // files by name, and the log may be what a later look at the damage needs.
        moveAside(file);
        close();
        // If the rename failed, the damaged file still holds the name, and opening again would
        // meet the same damage; the run goes on in memory instead.
        result = movedAsidePath_.empty() ? OpenResult::Unwritable : openAt(file);
    }
    if (result != OpenResult::Ok) {
        const std::string reason =
            openError_.empty() ? std::string("it cannot be opened") : openError_;
        // `openAt` may leave a half-opened connection behind, and it must not hold the file while
        // the copy is read.
        close();
        openReadOnlyCopy(file, reason);
        return;
    }
    // Set after everything succeeded; on the other ways out `openInMemory` leaves it empty.
    path_ = file;
}

SettingsStore::OpenResult SettingsStore::openAt(const std::string& file) {
    openError_.clear();
    // SQLite usually hands out a handle even when opening fails, which lets `lastError()` tell the
    // reason; `close()` releases it later.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        openError_ = lastError();
        return OpenResult::Unwritable;
    }
    sqlite3_busy_timeout(db_, kDefaultBusyMilliseconds);
    // SQLite quietly opens a write-protected file read-only although read-write was asked for, so
    // the result has to be queried.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        openError_ = "the file is read-only";
        return OpenResult::Unwritable;
    }
    OpenResult result = checkContents();
    if (result == OpenResult::Ok) {
        result = makeReady();
    }
    if (result == OpenResult::Unwritable && openError_.empty()) {
        openError_ = lastError();
    }
    return result;
}

// Reads only: a file found not to be ours is moved aside byte for byte as it was.
SettingsStore::OpenResult SettingsStore::checkContents() {
    bool sound = false;
    // The soundness check comes before the schema is judged, so a broken file is not mistaken for
    // an empty or a foreign one.
    const int code = quickCheck(db_, sound);
    if (code != SQLITE_OK) {
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Unwritable;
    }
    if (!sound) {
        return OpenResult::Damaged;
    }
    switch (schemaOf(db_)) {
        case Schema::Foreign:
            return OpenResult::Damaged;
        case Schema::Unreadable:
            return OpenResult::Unwritable;
        case Schema::Empty: {
            // A new file gets its table and its id before it turns to WAL, so the id is in the
            // file itself and not only in a log.
            fileId_ = freshFileId();
            // A missing or zero-length file arrives here, since SQLite sees it as a sound database
            // without tables.
            const std::string create = std::string(kTableDefinition) +
                                       "; PRAGMA user_version = " + std::to_string(fileId_);
            return sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                       ? OpenResult::Ok
                       : OpenResult::Unwritable;
        }
        case Schema::Ours:
            fileId_ = userVersionOf(db_);
            return OpenResult::Ok;
    }
    return OpenResult::Unwritable;
}

// WAL, full syncs and the statements; then, unless it is left for the first write, one committed
// write to prove the file takes them (a full disk or a log that cannot be written shows there,
// before the game relies on it).
SettingsStore::OpenResult SettingsStore::makeReady() {
    // The WAL mode is remembered in the file, but synchronous belongs to the connection and must
    // be set at each opening.
    for (const char* pragma : {kJournalMode, "PRAGMA synchronous=FULL"}) {
        if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return OpenResult::Unwritable;
        }
    }
    // A table of ours may carry no id yet. One is drawn before `prepare()`, because the text of
    // `stamp_` has the number built in; the file receives it with the next transaction.
    if (fileId_ == 0) {
        fileId_ = freshFileId();
    }
    if (!prepare()) {
        return OpenResult::Unwritable;
    }
    return proofPending_ || writeProof() ? OpenResult::Ok : OpenResult::Unwritable;
}

// Rewrites the id the file should have, so no setting changes. The commit is part of the proof, as
// a full disk or a failing sync may show no earlier.
bool SettingsStore::writeProof() {
    if (step(begin_) && step(stamp_) && step(commit_)) {
        return true;
    }
    // Autocommit is off just while a transaction is open. When BEGIN itself failed there is
    // nothing to roll back, and ROLLBACK would be an error of its own.
    if (!sqlite3_get_autocommit(db_)) {
        step(rollback_);
    }
    return false;
}

void SettingsStore::proveWritable() {
    if (!proofPending_) {
        return;
    }
    // Cleared before anything else, so an observer that writes a setting when told of the problem
    // does not start the proof again.
    proofPending_ = false;
    if (inMemory_ || writeProof()) {
        return;
    }
    // Copied first because `close()` drops the connection the message comes from and
    // `openInMemory` clears `path_`.
    const std::string file = path_;
    const std::string reason = lastError();
    close();
    openReadOnlyCopy(file, reason);
    tellObservers(problem());
}

// The table must exist already, since SQLite resolves its names while preparing. After a failure
// some statements may be set and others null; `close()` copes with both.
bool SettingsStore::prepare() {
    struct Entry {
        sqlite3_stmt** statement;
        std::string sql;
    };
    const Entry entries[] = {
        {&select_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)"},
        {&delete_, "DELETE FROM settings WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&stamp_, "PRAGMA user_version = " + std::to_string(fileId_)},
    };
    for (const Entry& entry : entries) {
        // The persistent flag tells SQLite that the statements will be kept and reused for long.
        if (sqlite3_prepare_v3(db_, entry.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               entry.statement, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// Gives an empty table of the same shape, so reads and writes run through the same statements as
// with a file. `inMemory_` is not set back for the life of the store.
void SettingsStore::openInMemory() {
    close();
    inMemory_ = true;
    path_.clear();
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK) {
        sqlite3_exec(db_, kTableDefinition, nullptr, nullptr, nullptr);
        prepare();
    }
}

// The file cannot take writes: whatever it still reads is copied into memory, so the stored
// game and ranking are there for the run, and the problem stays for the whole run.
void SettingsStore::openReadOnlyCopy(const std::string& file, const std::string& reason) {
    // The empty memory store comes first, so the run has a working table even if nothing can be
    // read from the file.
    openInMemory();
    openProblem_ = file + " cannot be written (" + reason + "): progress is not saved";
    ++problemCount_;
    if (!exists(file)) {
        return;
    }
    // The plain read-only opening comes first because it also sees the log. A WAL database in a
    // folder where the "-shm" file cannot be made may refuse it; immutable=1 then reads the main
    // file without locks or log.
    const std::string uris[] = {"file:" + file, "file:" + file + "?immutable=1"};
    for (const std::string& uri : uris) {
        sqlite3* source = nullptr;
        bool sound = false;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK &&
            quickCheck(source, sound) == SQLITE_OK && sound && schemaOf(source) == Schema::Ours) {
            sqlite3_backup* copy = sqlite3_backup_init(db_, "main", source, "main");
            if (copy) {
                // -1 copies all pages in one step, replacing the empty table made above.
                sqlite3_backup_step(copy, -1);
                sqlite3_backup_finish(copy);
            }
            sqlite3_close_v2(source);
            return;
        }
        sqlite3_close_v2(source);
    }
}

// For a folder or path where no database can be read, so nothing is copied. It runs during
// construction, when no observer can be registered yet; callers find the problem through
// `problem()`.
void SettingsStore::failOpen(const std::string& problem) {
    openInMemory();
    openProblem_ = problem + ": progress is not saved";
    ++problemCount_;
}

// SQLite keeps the message of the latest call on the connection, so it has to be fetched before
// another call replaces it.
std::string SettingsStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

// Can be called repeatedly: finalizing null does nothing, and the pointers are nulled. Null
// `select_` and `begin_` also tell the lookups and `commitUnsaved` that there is no database to
// use.
void SettingsStore::close() {
    for (sqlite3_stmt** statement :
         {&select_, &upsert_, &delete_, &begin_, &commit_, &rollback_, &stamp_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void SettingsStore::setBusyTimeout(int milliseconds) {
    if (db_) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

void SettingsStore::moveAside(const std::string& file) {
    const std::string target = freeName(file + ".damaged-" + utcStamp());
    std::error_code error;
    // The database goes first: if this rename fails, the log stays beside it and the pair is
    // unchanged.
    fs::rename(file, target, error);
    if (error) {
        return;
    }
    movedAsidePath_ = target;
    notes_.push_back("moved the damaged " + file + " aside to " + target);
    // The suffixes are kept on the new name, so SQLite finds the log again when the moved file is
    // opened.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (exists(file + suffix)) {
            fs::rename(file + suffix, target + suffix, error);
        }
    }
}

// SQLite replays any sound log it finds beside a file into it; one that another database wrote
// (a copy's log, a file restored under a log of its own) would replace the player's values.
void SettingsStore::setAsideForeignLog(const std::string& file) {
    const std::string log = file + "-wal";
    if (!exists(log)) {
        return;
    }
    const WalFile contents = WalFile::read(log);
    // A log with transactions but no database beside it has nothing to belong to, and a new file
    // made under its name must not inherit it.
    const bool orphan = !exists(file) && contents.transactions > 0;
    // Ownership is judged by user_version, the id that `stamp_` writes in each transaction on the
    // file.
    if (!orphan && contents.belongsTo(WalFile::userVersionOfDatabase(file))) {
        return;
    }
    const std::string target = freeName(log + ".foreign-" + utcStamp());
    std::error_code error;
    fs::rename(log, target, error);
    if (error) {
        return;
    }
    // The "-shm" file is the index of that log and goes with it, so that it does not describe a
    // log that is no longer there.
    if (exists(file + "-shm")) {
        fs::rename(file + "-shm", target + "-shm", error);
    }
    notes_.push_back("moved the log " + log + ", written by another database, aside to " + target);
}

const SettingsStore::Unsaved* SettingsStore::unsavedValue(std::string_view key) const {
    const auto found = unsaved_.find(key);
    return found == unsaved_.end() ? nullptr : &found->second;
}

// SQLITE_STATIC makes SQLite keep a pointer to the caller's key, so the key must live until the
// bindings are cleared. After true, the open row also holds a read transaction until the caller
// resets the statement.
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
    // A waiting entry settles the answer without a look at the file, which still has the older
    // value. If the file holds true and a removal waits, the default is returned.
    if (const Unsaved* waiting = unsavedValue(key)) {
        return *waiting && (*waiting)->type == ValueType::Bool ? (*waiting)->number != 0
                                                               : defaultValue;
    }
    if (!find(key, ValueType::Bool)) {
        return defaultValue;
    }
    bool value = sqlite3_column_int(select_, 1) != 0;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) {
    if (const Unsaved* waiting = unsavedValue(key)) {
        return *waiting && (*waiting)->type == ValueType::Int
                   ? static_cast<std::int32_t>((*waiting)->number)
                   : defaultValue;
    }
    if (!find(key, ValueType::Int)) {
        return defaultValue;
    }
    // The cast loses nothing for values stored by `setInt`, which takes 32-bit numbers.
    std::int32_t value = static_cast<std::int32_t>(sqlite3_column_int64(select_, 1));
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

std::string SettingsStore::getString(std::string_view key, const std::string& defaultValue) {
    if (const Unsaved* waiting = unsavedValue(key)) {
        return *waiting && (*waiting)->type == ValueType::String ? (*waiting)->text : defaultValue;
    }
    if (!find(key, ValueType::String)) {
        return defaultValue;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    // The length comes from SQLite rather than from a terminator, so zero bytes inside the text
    // survive. The copy is made before the reset, which invalidates the pointer.
    std::string value = text ? std::string(text, sqlite3_column_bytes(select_, 1)) : std::string();
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return value;
}

void SettingsStore::setBool(std::string_view key, bool value) {
    set(key, Value{ValueType::Bool, value ? 1 : 0, {}});
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    set(key, Value{ValueType::Int, value, {}});
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, Value{ValueType::String, 0, std::string(value)});
}

// A removal waits in the map as an empty entry, hiding the stored value until the DELETE is
// committed.
void SettingsStore::remove(std::string_view key) {
    set(key, std::nullopt);
}

// Any stored type counts, unlike in the getters; a waiting removal answers false.
bool SettingsStore::contains(std::string_view key) {
    if (const Unsaved* waiting = unsavedValue(key)) {
        return waiting->has_value();
    }
    if (!select_) {
        return false;
    }
    sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    bool found = sqlite3_step(select_) == SQLITE_ROW;
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

void SettingsStore::set(std::string_view key, Unsaved value) {
    // Comes before the value is stored: if the proof fails, the connection is swapped for the copy
    // in memory, and the value is then committed there.
    proveWritable();
    const auto found = unsaved_.find(key);
    if (found != unsaved_.end()) {
        // The newest value replaces the waiting one, so setting a key to 1, 2 and 3 within a batch
        // writes just the 3.
        found->second = std::move(value);
    } else {
        unsaved_.emplace(std::string(key), std::move(value));
    }
    if (batchDepth_ == 0) {
        commitUnsaved();
    }
}

// Every waiting value in one transaction; on any failure the transaction is rolled back and
// they all wait for the next commit.
void SettingsStore::commitUnsaved() {
    // Without a usable database the values stay in the map, where reads still find them.
    if (unsaved_.empty() || !begin_) {
        return;
    }
    if (writeUnsaved()) {
        unsaved_.clear();
        if (!commitProblem_.empty()) {
            commitProblem_.clear();
            // With an open problem standing, values reach memory and not the disk, so the
            // observers are not told that saving works again.
            if (openProblem_.empty()) {
                tellObservers("");
            }
        }
        return;
    }
    // Taken before the rollback, whose own result would replace the message.
    const std::string reason = lastError();
    if (!sqlite3_get_autocommit(db_)) {
        step(rollback_);
    }
    reportCommitProblem("saving to " + (path_.empty() ? std::string("memory") : path_) +
                        " failed (" + reason + "): " + std::to_string(unsaved_.size()) +
                        (unsaved_.size() == 1 ? " change waits" : " changes wait") +
                        " in memory; saving is tried again with the next change");
}

// An early false leaves the transaction open; `commitUnsaved` rolls it back. Values go out in key
// order, not in the order they were set.
bool SettingsStore::writeUnsaved() {
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here and
    // not halfway through the values. A store in memory has no log to mark and skips the stamp.
    if (!step(begin_) || (stamp_ && !inMemory_ && !step(stamp_))) {
        return false;
    }
    for (const auto& [key, value] : unsaved_) {
        sqlite3_stmt* statement = value ? upsert_ : delete_;
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            sqlite3_bind_int(statement, 2, static_cast<int>(value->type));
            if (value->type == ValueType::String) {
                // Key and text are bound without a copy; they live in `unsaved_`, which must not
                // change until `step` has cleared the bindings.
                sqlite3_bind_text64(statement, 3, value->text.data(), value->text.size(),
                                    SQLITE_STATIC, SQLITE_UTF8);
            } else {
                sqlite3_bind_int64(statement, 3, value->number);
            }
        }
        if (!step(statement)) {
            return false;
        }
        if (writeObserver_) {
            // Runs inside the open transaction, so the key is not yet on disk, and it may come
            // again if the commit fails. The observer must not set or remove values from here.
            writeObserver_(key);
        }
    }
    return step(commit_);
}

// After three failed commits in a row the text shows the latest reason and count, but
// `problemCount_` has grown by one and the observers were called once.
void SettingsStore::reportCommitProblem(const std::string& problem) {
    const bool fresh = commitProblem_.empty();
    commitProblem_ = problem;
    if (!fresh) {
        return;
    }
    ++problemCount_;
    tellObservers(this->problem());
}

// Ids start at 1 and are not reused. A problem that already exists is not announced to a new
// observer, which has to ask `problem()` itself.
int SettingsStore::addProblemObserver(ProblemObserver observer) {
    const int id = nextObserverId_++;
    problemObservers_.emplace(id, std::move(observer));
    return id;
}

void SettingsStore::removeProblemObserver(int id) {
    problemObservers_.erase(id);
}

// A copy: an observer may remove itself (or another) while it is told.
void SettingsStore::tellObservers(const std::string& problem) {
    // An observer removed during a round is still called in that round, so what it refers to must
    // live until the round ends.
    const auto observers = problemObservers_;
    for (const auto& [id, observer] : observers) {
        observer(problem);
    }
}

// A row counts as success because the callers need no result data. Resetting right away frees the
// statement for its next use and ends its hold on the database.
bool SettingsStore::step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

void SettingsStore::beginBatch() {
    ++batchDepth_;
}

void SettingsStore::endBatch() {
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer one
    // takes it to 0 and commits. A batch without writes starts no transaction, as `commitUnsaved`
    // returns on an empty map.
    if (batchDepth_ == 0 || --batchDepth_ > 0) {
        return;
    }
    commitUnsaved();
}

}  // namespace engine
