#pragma once

#include <array>
#include <functional>
#include <string>

namespace engine {
class SettingsStore;
}

// Watches the settings store for the unfinished game being stored (the game screen stores it
// after every move) and reads the four stored values back: the board, then tray slots 0 to 2.
// Owns the store's write observer while it lives; `onAnyWrite` (optional) hears of every write,
// watched key or not (the browser build makes the store durable after them).
class SavedGameWatch {
  public:
    using Values = std::array<std::string, 4>;

    explicit SavedGameWatch(engine::SettingsStore& store,
                            std::function<void()> onAnyWrite = nullptr);
    ~SavedGameWatch();
    SavedGameWatch(const SavedGameWatch&) = delete;
    SavedGameWatch& operator=(const SavedGameWatch&) = delete;

    // True once after the saved game was written and committed (and is still there: a game
    // that ended deletes it, which is no stored move).
    bool takeStored();
    Values values() const;
    // A short fingerprint of the values (16 hex digits of FNV-1a 64).
    static std::string fingerprint(const Values& values);

  private:
    engine::SettingsStore& store_;
    bool touched_ = false;
};
