#pragma once

#include <string>
#include <utility>
#include <vector>

// Where a game keeps what it must remember: the saved game, the robots unlocked, and the centre
// parts the player has chosen. The controller is given one and reads and writes only through
// it; what it writes for one move is one `Change`, which lands whole or not at all.
class GameStore {
  public:
    struct Change {
        std::vector<std::pair<std::string, std::string>> strings;  // key, text
        std::vector<std::string> flagsSet;                         // booleans set to true
        std::vector<std::string> removed;
    };

    virtual ~GameStore() = default;
    // The stored text, or the empty text when the key holds none.
    virtual std::string getString(const std::string& key) = 0;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void apply(const Change& change) = 0;
};
