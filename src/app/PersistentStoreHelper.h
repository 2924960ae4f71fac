#pragma once

#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"

// The game's one typed doorway to the settings store: booleans, ints, strings and lists of ints
// (stored as their decimal forms joined by commas, "4,-2,10"). Every call goes to the shared
// store and is on disk when it returns; `batch()` groups writes that must land together.
class PersistentStoreHelper {
  public:
    static void storeBool(const char* key, bool value);
    static bool getBool(const char* key, bool defaultValue);
    static void storeInt(const char* key, int value);
    static int getInt(const char* key, int defaultValue);
    static void storeString(const char* key, const std::string& value);
    static std::string getString(const char* key, const std::string& defaultValue);
    static void storeIntVector(const char* key, const std::vector<int>& value);
    // The default when the stored text has no pieces; a piece that is not a number reads 0.
    static std::vector<int> getIntVector(const char* key, std::vector<int> defaultValue);
    static void deleteValueForKey(const char* key);

    // While the returned scope lives, writes join one transaction: all of them survive a crash,
    // or none.
    [[nodiscard]] static engine::SettingsStore::Batch batch();

    // What keeps progress from being saved, for the player's notice (empty while all is saved);
    // the count of problems so far, and observers told when a problem arises or ends.
    static std::string saveProblem();
    static int saveProblemCount();
    static int addSaveProblemObserver(engine::SettingsStore::ProblemObserver observer);
    static void removeSaveProblemObserver(int id);
};
