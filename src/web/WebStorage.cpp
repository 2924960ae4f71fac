/*
 * Keeps a directory in IndexedDB through Emscripten's IDBFS. mount() loads it and flush() stores
 * it; both end in finished(), called from JavaScript. Flushes requested during a sync only set
 * queued_, so several of them become one further sync.
 */
#include "web/WebStorage.h"

#include <emscripten.h>

#include <cstdio>

extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvel_storage_finished(int loading, int ok) {
    WebStorage::shared().finished(loading != 0, ok != 0);
}

}  // extern "C"

WebStorage& WebStorage::shared() {
    static WebStorage storage;
    return storage;
}

void WebStorage::mount(const std::string& directory, std::function<void(bool)> ready) {
    ready_ = std::move(ready);
    running_ = true;
    // clang-format off
    EM_ASM({
        var dir = UTF8ToString($0);
        try { FS.mkdir(dir); } catch (e) {}
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(err) {
            if (err) console.warn('quorvel: stored data could not be loaded:', err);
            Module['_quorvel_storage_finished'](1, err ? 0 : 1);
        });
    }, directory.c_str());
    // clang-format on
}

void WebStorage::flush() {
    if (running_) {
        queued_ = true;
        return;
    }
    start();
}

void WebStorage::start() {
    running_ = true;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn('quorvel: data could not be stored:', err);
            Module['_quorvel_storage_finished'](0, err ? 0 : 1);
        });
    });
    // clang-format on
}

void WebStorage::finished(bool loading, bool ok) {
    running_ = false;
    if (loading) {
        // Moved out first, so that it runs once. It is called after a failed load too, with false,
        // and a flush it requests starts at once because running_ is already cleared.
        if (auto ready = std::move(ready_)) {
            ready(ok);
        }
    }
    if (queued_) {
        queued_ = false;
        start();
    }
}
