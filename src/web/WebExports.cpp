#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Runtime.h"
#include "web/WebGame.h"
#include "web/WebStorage.h"

// What the page (and its tests) can ask of the running game; exports.js wraps these as
// Module.storedValue() and the rest. Texts are handed out in one buffer, valid until the next
// call.
namespace {

std::string answer;

const char* handOut(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

// A stored value as text whatever its type: the text, the integer, or 0/1 for a boolean. The
// store answers the default for a value asked under another type, so two defaults tell the
// types apart.
std::string storedText(engine::SettingsStore& store, const std::string& key) {
    const std::string none(1, '\0');
    if (std::string text = store.getString(key, none); text != none) {
        return text;
    }
    if (store.getInt(key, 0) == store.getInt(key, 1)) {
        return std::to_string(store.getInt(key, 0));
    }
    return store.getBool(key, false) ? "1" : "0";
}

}  // namespace

extern "C" {

// Null when the key holds nothing.
EMSCRIPTEN_KEEPALIVE const char* quorvel_stored_value(const char* key) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    if (!key || !store.contains(key)) {
        return nullptr;
    }
    return handOut(storedText(store, key));
}

EMSCRIPTEN_KEEPALIVE double quorvel_game_time() {
    return engine::Runtime::shared().time();
}

EMSCRIPTEN_KEEPALIVE double quorvel_frame_count() {
    return static_cast<double>(engine::Runtime::shared().frameCount());
}

EMSCRIPTEN_KEEPALIVE int quorvel_pending_sync() {
    return WebStorage::shared().pending();
}

EMSCRIPTEN_KEEPALIVE int quorvel_stored_moves() {
    return WebGame::current() ? WebGame::current()->storedMoves() : 0;
}

EMSCRIPTEN_KEEPALIVE int quorvel_games_played() {
    return WebGame::current() ? WebGame::current()->gamesPlayed() : 0;
}

EMSCRIPTEN_KEEPALIVE int quorvel_drawn_frames() {
    return WebGame::current() ? WebGame::current()->framesDrawn() : 0;
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_move_log() {
    return handOut(WebGame::current() ? WebGame::current()->moveLog() : "");
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_recording() {
    return handOut(WebGame::current() ? WebGame::current()->recording() : "");
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_frame_times() {
    return handOut(WebGame::current() ? WebGame::current()->frameTimes() : "[]");
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_top_layer() {
    return handOut(WebGame::current() ? WebGame::current()->topLayer() : "");
}

EMSCRIPTEN_KEEPALIVE const char* quorvel_scene_tree() {
    return handOut(WebGame::current() ? WebGame::current()->sceneTree() : "");
}

}  // extern "C"
