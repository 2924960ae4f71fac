#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/render/BandedImage.h"

namespace engine {

// A picture as decoded for drawing: `image` holds its pixels, perhaps fewer than it was drawn
// with, in bands of at most ImageDecoder::kBandBytes; `contentSize` is the size it was drawn at
// (the units its atlas measures it in).
struct DecodedImage {
    BandedImage image;
    Size contentSize;

    float scale() const;
    // Whether it holds more pixels than `scale` of its content size asks for.
    bool largerThan(float scale) const;
    // The size in pixels of the picture at `scale`.
    static int pixelsAt(float units, float scale);
};

// Decodes pictures ahead of need on one worker thread, so that a screen does not inflate its
// PNG files in the frame that shows it. Decoding is the only work done there: a finished picture
// is handed back through the runtime's next-frame queue (`Runtime::runOnMainThread`), where
// `whenDecoded` runs with its path, and waits there until it is taken.
//
// Where threads are not available (a browser build without pthreads), or while decoding ahead is
// turned off, nothing is decoded ahead: `take` then answers nothing and the caller decodes the
// picture itself, as it would without a prefetch.
//
// Pictures are shown at the window's scale: below 1 they are shrunk to it once decoded, so that
// no texture holds more pixels than the window shows of it.
class ImageDecoder {
  public:
    static ImageDecoder& shared();
    ~ImageDecoder();

    // The most bytes a band of a decoded picture holds: each goes up to its texture in a frame
    // of its own and is freed once it is in (TextureCache), so a picture never waits whole
    // beside its texture.
    static constexpr std::size_t kBandBytes = std::size_t{2} << 20;

    bool decodesAhead() const { return threads() && decodingAhead_; }
    // Off: `prefetch` does nothing (what was asked for before stays to be taken). Tests that
    // follow a screen frame by frame turn it off, so that every run is the same.
    void setDecodingAhead(bool on) { decodingAhead_ = on; }
    // The picture of `path` (a full path), shrunk to `scale()` of its size when that is below 1
    // (asked once the file is inflated); nothing when the file is missing or unreadable.
    static std::optional<DecodedImage> decode(const std::string& path,
                                              const std::function<float()>& scale);
    // The scale of the pictures decoded from now on. Those decoded larger and not yet taken are
    // shrunk to it on the worker: the splash inflates from the start, before the display is
    // probed and the window's size known.
    void setScale(float scale);
    float scale() const;

    // Starts decoding `path` (a full path) unless it is being decoded or waits to be taken.
    void prefetch(const std::string& path, std::function<void(const std::string&)> whenDecoded);
    bool isPending(const std::string& path) const;
    // The prefetched picture of `path`, waiting for the worker when it is still decoding;
    // nothing when `path` was not prefetched. The inner value is empty when the file could not
    // be decoded.
    std::optional<std::optional<DecodedImage>> take(const std::string& path);
    // Calls `read` with the prefetched picture of `path` once it is decoded (waiting as `take`
    // does), and leaves it to be taken; false, without calling, when `path` was not prefetched
    // or could not be decoded.
    bool readDecoded(const std::string& path, const std::function<void(const DecodedImage&)>& read);

  private:
    ImageDecoder();
    static bool threads();
    void work();
    std::string oversizedLocked() const;
    void shrinkWaiting(const std::string& path, std::unique_lock<std::mutex>& lock);
    using Result = std::optional<std::optional<DecodedImage>>;
    // The result of `path` once it is decoded at the scale; null when `path` was not asked for.
    Result* finishedLocked(const std::string& path, std::unique_lock<std::mutex>& lock);

    struct Job {
        std::string path;
        std::function<void(const std::string&)> whenDecoded;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    // Everything asked for and not yet taken; empty while its decode runs.
    std::map<std::string, std::optional<std::optional<DecodedImage>>> results_;
    float scale_ = 1.0f;
    bool stopping_ = false;
    bool decodingAhead_ = true;
    std::thread worker_;
};

}  // namespace engine
