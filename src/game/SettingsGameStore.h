#pragma once

#include "engine/platform/SettingsStore.h"
#include "game/GameStore.h"

// The game's values in a settings store: the process's shared one (looked up at every call, so a
// store reopened elsewhere is followed), or one the owner keeps alive for as long as this.
class SettingsGameStore : public GameStore {
  public:
    SettingsGameStore() = default;
    explicit SettingsGameStore(engine::SettingsStore& store) : store_(&store) {}

    std::string getString(const std::string& key) override;
    int getInt(const std::string& key, int defaultValue) override;
    // One transaction: a crash never leaves the board of one move with the tray of another.
    void apply(const Change& change) override;

  private:
    engine::SettingsStore& store();

    engine::SettingsStore* store_ = nullptr;
};
