#include "main/SavedGameWatch.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/platform/SettingsStore.h"
#include "game/StoredKeys.h"

namespace {

constexpr const char* kKeys[] = {StoredKeys::kSavedBoard, StoredKeys::kTraySlots[0],
                                 StoredKeys::kTraySlots[1], StoredKeys::kTraySlots[2]};

}  // namespace

SavedGameWatch::SavedGameWatch(engine::SettingsStore& store, std::function<void()> onAnyWrite)
    : store_(store) {
    store_.setWriteObserver([this, onAnyWrite = std::move(onAnyWrite)](std::string_view key) {
        for (std::string_view watched : kKeys) {
            touched_ |= key == watched;
        }
        if (onAnyWrite) {
            onAnyWrite();
        }
    });
}

SavedGameWatch::~SavedGameWatch() {
    store_.setWriteObserver(nullptr);
}

bool SavedGameWatch::takeStored() {
    // A write whose commit failed waits in memory: it is not stored until a commit lands.
    bool stored = touched_ && store_.contains(kKeys[0]);
    for (std::string_view key : kKeys) {
        stored = stored && !store_.isUnsaved(key);
    }
    touched_ = false;
    return stored;
}

SavedGameWatch::Values SavedGameWatch::values() const {
    Values values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = store_.getString(kKeys[i], "");
    }
    return values;
}

std::string SavedGameWatch::fingerprint(const Values& values) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::string& value : values) {
        // Each value is closed by a byte no stored text holds, so "ab","c" differs from "a","bc".
        for (unsigned char c : value + '\0') {
            hash = (hash ^ c) * 1099511628211ull;
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
