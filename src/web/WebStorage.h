#pragma once

#include <functional>
#include <string>

// The writable directory of the browser build: a folder of emscripten's file system kept in the
// browser's IndexedDB (IDBFS). `mount` loads what an earlier visit stored, then calls `ready`.
// `flush` hands the folder's present state to IndexedDB; flushes never overlap: one asked for
// while another runs starts when it ends. `pending()` counts the flushes not finished yet
// (0: everything written so far is durable). One per page (`shared()`).
class WebStorage {
  public:
    static WebStorage& shared();

    void mount(const std::string& directory, std::function<void(bool loaded)> ready);
    void flush();
    int pending() const { return (running_ ? 1 : 0) + (queued_ ? 1 : 0); }

    // Called from the page's file system when a load or a flush ends.
    void finished(bool loading, bool ok);

  private:
    WebStorage() = default;
    void start();

    std::function<void(bool)> ready_;
    bool running_ = false;
    bool queued_ = false;
};
