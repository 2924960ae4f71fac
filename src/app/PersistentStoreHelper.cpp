/*
 * Forwards typed reads and writes to the one shared settings store and keeps no state of its own,
 * so callers see each other's writes at once. Lists of ints have no type of their own in the
 * store: they are turned into text on the way in and parsed on the way out.
 */
#include "app/PersistentStoreHelper.h"

#include <cstdlib>

#include "app/Utils.h"

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::shared();
}

}  // namespace

void PersistentStoreHelper::storeBool(const char* key, bool value) {
    store().setBool(key, value);
}

bool PersistentStoreHelper::getBool(const char* key, bool defaultValue) {
    return store().getBool(key, defaultValue);
}

void PersistentStoreHelper::storeInt(const char* key, int value) {
    store().setInt(key, value);
}

int PersistentStoreHelper::getInt(const char* key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

void PersistentStoreHelper::storeString(const char* key, const std::string& value) {
    store().setString(key, value);
}

std::string PersistentStoreHelper::getString(const char* key, const std::string& defaultValue) {
    return store().getString(key, defaultValue);
}

void PersistentStoreHelper::storeIntVector(const char* key, const std::vector<int>& value) {
    // Saved as an ordinary string, so getString on the same key returns the joined text.
    store().setString(key, Utils::join(value.begin(), value.end(), ","));
}

std::vector<int> PersistentStoreHelper::getIntVector(const char* key,
                                                     std::vector<int> defaultValue) {
    // A missing key and a key holding empty text look the same from here on.
    std::vector<std::string> pieces = Utils::split(store().getString(key, ""), ',');
    if (pieces.empty()) {
        return defaultValue;
    }
    std::vector<int> values;
    values.reserve(pieces.size());
    for (const std::string& piece : pieces) {
        // atoi stops at the first character that is not a digit, so "12x" reads 12.
        values.push_back(std::atoi(piece.c_str()));
    }
    return values;
}

void PersistentStoreHelper::deleteValueForKey(const char* key) {
    store().remove(key);
}

engine::SettingsStore::Batch PersistentStoreHelper::batch() {
    // The caller must keep the result in a named variable; a temporary would end the batch within
    // its own statement.
    return engine::SettingsStore::Batch(store());
}

std::string PersistentStoreHelper::saveProblem() {
    return store().problem();
}

int PersistentStoreHelper::saveProblemCount() {
    return store().problemCount();
}

int PersistentStoreHelper::addSaveProblemObserver(engine::SettingsStore::ProblemObserver observer) {
    return store().addProblemObserver(std::move(observer));
}

void PersistentStoreHelper::removeSaveProblemObserver(int id) {
    store().removeProblemObserver(id);
}
