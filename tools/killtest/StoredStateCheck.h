#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MoveLogReader.h"

// What a stopped program left in its data directory, read straight from "settings.db" (a copy
// of it with its journal, so that the program's own next start still finds the journal to
// recover from).
struct StoredState {
    bool databaseFound = false;
    std::string integrity;  // the answer of PRAGMA integrity_check, "ok" for a sound file
    std::optional<std::string> board;
    std::array<std::optional<std::string>, 3> slots;
    std::optional<std::string> ranking;
    std::map<std::string, bool> flags;  // every stored boolean

    // The four values when all of them are stored.
    std::optional<StoredGame> savedGame() const;

    // `scratchDirectory` receives the copy; it is emptied first.
    static StoredState read(const std::string& dataDirectory, const std::string& scratchDirectory);
};

// The promises of crash safety, checked on one StoredState:
// - the database is sound (integrity "ok");
// - the saved game is either absent as a whole (between games) or exactly the last logged
//   move, with a board of 36 cells and three tray shapes the strict readers accept. The
//   program logs a move after the commit that stored it, so a kill in between leaves the next
//   move stored and not logged: a game one day past the last logged one (or its first day, or
//   the last logged board with its tray recoloured) is taken as that move. The move before the
//   last logged one can never be what is stored;
// - the ranking record reads, holds at most fifteen entries best first with valid rank letters,
//   and is exactly what the writer makes of what it holds;
// - against the state of the previous check: no unlock is lost, the first launch stays done,
//   the ranking keeps at least as many entries and its best score.
// Each problem found is one sentence; none means the state is sound.
class StoredStateCheck {
  public:
    static std::vector<std::string> problems(const StoredState& state,
                                             const std::vector<StoredGame>& loggedMoves,
                                             const StoredState* previous);

    // True when `stored` can be the move after the last logged one (see above).
    static bool isUnloggedNextMove(const StoredGame& stored, const std::vector<StoredGame>& logged);

  private:
    static void checkSavedGame(const StoredState& state, const std::vector<StoredGame>& logged,
                               std::vector<std::string>& problems);
    static void checkRanking(const StoredState& state, const StoredState* previous,
                             std::vector<std::string>& problems);
    static void checkFlags(const StoredState& state, const StoredState& previous,
                           std::vector<std::string>& problems);
};
