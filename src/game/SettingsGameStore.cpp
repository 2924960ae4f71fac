/*
 * Passes reads and writes of game values on to a settings store, chosen anew at each call: the one
 * given at construction, or the shared one.
 */
#include "game/SettingsGameStore.h"

engine::SettingsStore& SettingsGameStore::store() {
    return store_ != nullptr ? *store_ : engine::SettingsStore::shared();
}

std::string SettingsGameStore::getString(const std::string& key) {
    return store().getString(key, "");
}

int SettingsGameStore::getInt(const std::string& key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

void SettingsGameStore::apply(const Change& change) {
    // The batch spans all three loops and closes when it goes out of scope. Removals come last, so
    // a key both written and removed ends up removed.
    engine::SettingsStore& target = store();
    engine::SettingsStore::Batch batch(target);
    for (const auto& [key, text] : change.strings) {
        target.setString(key, text);
    }
    for (const std::string& key : change.flagsSet) {
        target.setBool(key, true);
    }
    for (const std::string& key : change.removed) {
        target.remove(key);
    }
}
