/*
 * Reads the settings database a stopped program left and judges its contents. StoredState::read()
 * copies the files to a scratch folder, asks SQLite for the integrity answer and sorts the rows of
 * the settings table into a StoredState. StoredStateCheck::problems() then runs the checks on
 * saved game, ranking and flags, each of which appends its sentences to one shared list. It stops
 * early when there is no database or the integrity answer is not "ok", as the values would then
 * tell nothing reliable.
 */
#include "StoredStateCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/AppController.h"
#include "game/SavedGame.h"
#include "game/StoredKeys.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 6;
constexpr int kColumns = 6;
constexpr const char* kBoardKey = StoredKeys::kSavedBoard;
constexpr const auto& kSlotKeys = StoredKeys::kTraySlots;
// The numbers in the type column that readValues() takes in; rows with another type are skipped.
constexpr int kBoolType = 0;
constexpr int kStringType = 2;

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// SQL NULL becomes an empty string. The length is asked for after sqlite3_column_text(), since
// that call may convert the value to UTF-8 and so change its byte count.
std::string text(sqlite3_stmt* statement, int column) {
    const auto* bytes = sqlite3_column_text(statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

std::string integrityOf(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        while (sqlite3_step(check) == SQLITE_ROW) {
            answer += (answer.empty() ? "" : "; ") + text(check, 0);
        }
    }
    sqlite3_finalize(check);
    return answer.empty() ? std::string("unreadable: ") + sqlite3_errmsg(db) : answer;
}

// When the query cannot be prepared, as without a settings table, the fields of the state keep
// their empty defaults.
void readValues(sqlite3* db, StoredState& state) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &rows, nullptr) !=
        SQLITE_OK) {
        return;
    }
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const std::string key = text(rows, 0);
        const int type = sqlite3_column_int(rows, 1);
        if (type == kBoolType) {
            state.flags[key] = sqlite3_column_int(rows, 2) != 0;
        } else if (type != kStringType) {
            continue;
        } else if (key == kBoardKey) {
            state.board = text(rows, 2);
        } else if (key == "key_ranked_scores") {
            state.ranking = text(rows, 2);
        }
        // A slot row matches none of the branches above and falls through to here, where the
        // position of its key in kSlotKeys gives the slot number. Boolean rows get here too, hence
        // the second test of the type.
        for (std::size_t slot = 0; slot < state.slots.size(); ++slot) {
            if (type == kStringType && key == kSlotKeys[slot]) {
                state.slots[slot] = text(rows, 2);
            }
        }
    }
    sqlite3_finalize(rows);
}

bool isRankLetter(const std::string& rank) {
    return rank == "S" || rank == "A" || rank == "B" || rank == "C" || rank == "D";
}

// A missing record and an unreadable one both count as an empty ranking, so an earlier state of
// either kind demands nothing of the later one.
std::vector<ScoreModel> rankingOf(const StoredState& state) {
    if (!state.ranking) {
        return {};
    }
    return AppController::readRankingRecord(*state.ranking).value_or(std::vector<ScoreModel>{});
}

}  // namespace

std::optional<StoredGame> StoredState::savedGame() const {
    if (!board || !slots[0] || !slots[1] || !slots[2]) {
        return std::nullopt;
    }
    return StoredGame{*board, {*slots[0], *slots[1], *slots[2]}};
}

StoredState StoredState::read(const std::string& dataDirectory,
                              const std::string& scratchDirectory) {
    StoredState state;
    const fs::path source = fs::path(dataDirectory) / "settings.db";
    if (!fs::exists(source)) {
        return state;
    }
    std::error_code error;
    fs::remove_all(scratchDirectory, error);
    fs::create_directories(scratchDirectory, error);
    const fs::path copy = fs::path(scratchDirectory) / "settings.db";
    // SQLite finds the write-ahead log by the database name plus its suffix, so each copy keeps
    // the suffix of its source. Without the "-wal" file, commits not yet moved into the main file
    // would be missing from the copy.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = source.string() + suffix;
        if (fs::exists(from)) {
            fs::copy_file(from, copy.string() + suffix, fs::copy_options::overwrite_existing,
                          error);
        }
    }
    state.databaseFound = true;
    sqlite3* raw = nullptr;
    // Write access lets SQLite recover from the copied journal. Without the create flag, a copy
    // that is not there fails to open instead of turning into a new empty database.
    const int code = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before the code is tested, because sqlite3_open_v2() can hand out a handle that needs
    // closing even when it fails.
    Database db(raw, &sqlite3_close_v2);
    if (code != SQLITE_OK) {
        state.integrity = std::string("cannot open: ") + sqlite3_errstr(code);
        return state;
    }
    state.integrity = integrityOf(db.get());
    readValues(db.get(), state);
    return state;
}

std::vector<std::string> StoredStateCheck::problems(const StoredState& state,
                                                    const std::vector<StoredGame>& loggedMoves,
                                                    const StoredState* previous) {
    std::vector<std::string> problems;
    if (!state.databaseFound) {
        // A missing database is normal until the program has first made one. `previous` is null
        // when there is no earlier state to compare with.
        if (previous && previous->databaseFound) {
            problems.emplace_back("settings.db has disappeared");
        }
        return problems;
    }
    if (state.integrity != "ok") {
        problems.push_back("integrity check of settings.db: " + state.integrity);
        return problems;
    }
    checkSavedGame(state, loggedMoves, problems);
    checkRanking(state, previous, problems);
    if (previous) {
        checkFlags(state, *previous, problems);
    }
    return problems;
}

void StoredStateCheck::checkSavedGame(const StoredState& state,
                                      const std::vector<StoredGame>& logged,
                                      std::vector<std::string>& problems) {
    // Board and slots count alike: a board with two of its slots gives 3 and is reported as
    // incomplete.
    const int present =
        (state.board ? 1 : 0) +
        static_cast<int>(std::count_if(state.slots.begin(), state.slots.end(),
                                       [](const auto& slot) { return slot.has_value(); }));
    if (present == 0) {
        return;
    }
    if (present != 4) {
        problems.push_back("a saved game with " + std::to_string(present) + " of its four values");
        return;
    }
    // The check goes on after a bad board, so that unreadable tray slots are reported in the same
    // pass.
    const auto board = SavedGame::readBoard(*state.board, kRows, kColumns);
    if (!board || board->colors.size() != kRows * kColumns ||
        board->superFlags.size() != kRows * kColumns) {
        problems.push_back("the saved board does not read as 36 cells: " + *state.board);
    }
    for (std::size_t slot = 0; slot < state.slots.size(); ++slot) {
        if (!SavedGame::readShape(*state.slots[slot], kRows, kColumns)) {
            problems.push_back("tray slot " + std::to_string(slot) +
                               " does not read as a shape: " + *state.slots[slot]);
        }
    }
    // All four values are present here, so savedGame() has a value to dereference. The test of
    // `count` below keeps `count - 1` from wrapping round on an empty log.
    const StoredGame stored = *state.savedGame();
    const std::size_t count = logged.size();
    const bool matches = count >= 1 && logged[count - 1] == stored;
    if (!matches && !isUnloggedNextMove(stored, logged)) {
        problems.push_back("the saved game is neither the last logged move nor the one after it (" +
                           std::to_string(count) + " logged)");
    }
}

// With a last logged step counter of 12, a stored 13 passes, and so does 12 with the very same
// board text, whatever the tray holds. A stored 11, or 12 with another board, does not.
bool StoredStateCheck::isUnloggedNextMove(const StoredGame& stored,
                                          const std::vector<StoredGame>& logged) {
    const auto board = SavedGame::readBoard(stored.board, kRows, kColumns);
    if (!board) {
        return false;
    }
    // A first day starts a new game, which the log of the game before cannot confirm or refute, so
    // it passes even with an empty log.
    if (board->stepCounter == 1) {
        return true;
    }
    if (logged.empty()) {
        return false;
    }
    const auto last = SavedGame::readBoard(logged.back().board, kRows, kColumns);
    return last &&
           (board->stepCounter == last->stepCounter + 1 || stored.board == logged.back().board);
}

void StoredStateCheck::checkRanking(const StoredState& state, const StoredState* previous,
                                    std::vector<std::string>& problems) {
    if (state.ranking) {
        const auto entries = AppController::readRankingRecord(*state.ranking);
        if (!entries) {
            problems.push_back("the ranking record does not read: " + *state.ranking);
            // Going on would report the same unreadable record a second time, as lost entries.
            return;
        }
        // The reader sorts and keeps the best 15, so a record out of order or too long is one
        // that the writer would not make.
        if (AppController::writeRankingRecord(*entries) != *state.ranking) {
            problems.push_back(
                "the ranking record is not what the writer makes (out of order, more than 15 "
                "entries, or other text): " +
                *state.ranking);
        }
        if (std::any_of(entries->begin(), entries->end(),
                        [](const ScoreModel& entry) { return !isRankLetter(entry.rank); })) {
            problems.push_back("the ranking has a bad rank letter: " + *state.ranking);
        }
    }
    if (!previous) {
        return;
    }
    const auto before = rankingOf(*previous);
    const auto now = rankingOf(state);
    // The size test comes first: once it has passed, a non-empty `before` means `now` has a
    // front() too. With 900 and 400 before, a lone 900 now is a loss, while 950, 900 and 400 are
    // fine.
    if (now.size() < before.size() ||
        (!before.empty() && now.front().score < before.front().score)) {
        problems.push_back("the ranking lost entries: " + previous->ranking.value_or("") + " -> " +
                           state.ranking.value_or("(none)"));
    }
}

// Just the flags that may change in one direction are held to their old value: an "_unlocked" one
// that was true and "key_first_launch" once it is false. A flag whose row is gone counts as lost,
// like one that has changed.
void StoredStateCheck::checkFlags(const StoredState& state, const StoredState& previous,
                                  std::vector<std::string>& problems) {
    for (const auto& [key, value] : previous.flags) {
        const auto now = state.flags.find(key);
        const bool kept = now != state.flags.end() && now->second == value;
        const bool oneWay =
            (key.ends_with("_unlocked") && value) || (key == "key_first_launch" && !value);
        if (oneWay && !kept) {
            problems.push_back("the player record lost " + key);
        }
    }
}
