#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/render/Image.h"

namespace engine {

// Decodes pictures ahead of need on one worker thread, so that a screen does not inflate its
// PNG files in the frame that shows it. Decoding is the only work done there: a finished picture
// is handed back through the runtime's next-frame queue (`Runtime::runOnMainThread`), where
// `whenDecoded` runs with its path, and waits there until it is taken.
//
// Where threads are not available (a browser build without pthreads), or while decoding ahead is
// turned off, nothing is decoded ahead: `take` then answers nothing and the caller decodes the
// picture itself, as it would without a prefetch.
class ImageDecoder {
  public:
    static ImageDecoder& shared();
    ~ImageDecoder();

    bool decodesAhead() const { return threads() && decodingAhead_; }
    // Off: `prefetch` does nothing (what was asked for before stays to be taken). Tests that
    // follow a screen frame by frame turn it off, so that every run is the same.
    void setDecodingAhead(bool on) { decodingAhead_ = on; }

    // Starts decoding `path` (a full path) unless it is being decoded or waits to be taken.
    void prefetch(const std::string& path, std::function<void(const std::string&)> whenDecoded);
    bool isPending(const std::string& path) const;
    // The prefetched picture of `path`, waiting for the worker when it is still decoding;
    // nothing when `path` was not prefetched. The inner value is empty when the file could not
    // be decoded.
    std::optional<std::optional<Image>> take(const std::string& path);

  private:
    ImageDecoder();
    static bool threads();
    void work();

    struct Job {
        std::string path;
        std::function<void(const std::string&)> whenDecoded;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    // Everything asked for and not yet taken; empty while its decode runs.
    std::map<std::string, std::optional<std::optional<Image>>> results_;
    bool stopping_ = false;
    bool decodingAhead_ = true;
    std::thread worker_;
};

}  // namespace engine
