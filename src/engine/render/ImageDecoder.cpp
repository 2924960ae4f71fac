/*
 * Decodes PNG files on a single worker thread and keeps each result until the caller takes it. A
 * prefetch enters its path in `results_` with no value and queues a job; the worker fills the
 * value in, and `take` moves it out and erases the entry. `mutex_` guards the queue, the results,
 * the scale and the stop flag, and `changed_` is notified after changes to them that a waiter may
 * depend on. When the scale drops, the worker shrinks pictures still waiting before it decodes
 * more.
 */
#include "engine/render/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/PngReader.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

float DecodedImage::scale() const {
    if (contentSize.width <= 0 || contentSize.height <= 0) {
        return 1.0f;
    }
    // The smaller ratio counts: a 100 x 60 picture held as 50 x 30 pixels gives 0.5.
    return std::min(image.width() / contentSize.width, image.height() / contentSize.height);
}

bool DecodedImage::largerThan(float scale) const {
    return image.width() > pixelsAt(contentSize.width, scale) ||
           image.height() > pixelsAt(contentSize.height, scale);
}

// Rounds up and never enlarges: 101 units at 0.5 give 51 pixels, at 2.0 they give 101.
// `largerThan` and `shrinkWaiting` share this rounding, so a picture just shrunk does not count as
// oversized at the same scale.
int DecodedImage::pixelsAt(float units, float scale) {
    return static_cast<int>(std::ceil(units * std::min(scale, 1.0f)));
}

std::optional<DecodedImage> ImageDecoder::decode(const std::string& path,
                                                 const std::function<float()>& scale) {
    Size fullSize;
    std::optional<BandedImage> image = PngReader::read(path, scale, &fullSize, kBandBytes);
    if (!image) {
        return std::nullopt;
    }
    return DecodedImage{std::move(*image), fullSize};
}

ImageDecoder& ImageDecoder::shared() {
    static ImageDecoder decoder;
    return decoder;
}

// The runtime is made first, so that it outlives the worker that posts to it.
ImageDecoder::ImageDecoder() {
    Runtime::shared();
}

bool ImageDecoder::threads() {
    return kThreads;
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so that the worker cannot check the flag, miss the notification and
        // then sleep on. Jobs still queued are dropped, but a decode under way is finished before
        // the join returns.
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ImageDecoder::prefetch(const std::string& path,
                            std::function<void(const std::string&)> whenDecoded) {
    if (!decodesAhead() || path.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A path already entered keeps its first callback; the one passed now is not called.
        if (results_.count(path)) {
            return;
        }
        // Inserts an entry without a value, which marks the path as pending before the worker
        // reaches it.
        results_[path];
        queue_.push_back({path, std::move(whenDecoded)});
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void ImageDecoder::setScale(float scale) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scale_ = scale;
    }
    // Wakes the worker to look for oversized pictures, and also callers in `finishedLocked`, whose
    // condition depends on the scale.
    changed_.notify_all();
}

float ImageDecoder::scale() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scale_;
}

bool ImageDecoder::isPending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.count(path) != 0;
}

ImageDecoder::Result* ImageDecoder::finishedLocked(const std::string& path,
                                                   std::unique_lock<std::mutex>& lock) {
    // The iterator stays valid while the wait lets go of the mutex, since inserting other paths
    // does not move map entries. The pointer returned may be used only while the lock is held.
    auto found = results_.find(path);
    if (found == results_.end()) {
        return nullptr;
    }
    // A picture larger than the scale is being shrunk, or is about to be, by the worker.
    changed_.wait(lock, [&] {
        return found->second.has_value() &&
               !(*found->second && (*found->second)->largerThan(scale_));
    });
    return &found->second;
}

std::optional<std::optional<DecodedImage>> ImageDecoder::take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    Result* finished = finishedLocked(path, lock);
    if (!finished) {
        return std::nullopt;
    }
    // The outer value is filled even when decoding failed, as an empty outer value means that the
    // path was not prefetched.
    std::optional<std::optional<DecodedImage>> result(std::in_place);
    if (std::optional<DecodedImage>& decoded = **finished) {
        result->emplace(std::move(*decoded));
    }
    results_.erase(path);
    return result;
}

bool ImageDecoder::readDecoded(const std::string& path,
                               const std::function<void(const DecodedImage&)>& read) {
    std::unique_lock<std::mutex> lock(mutex_);
    Result* finished = finishedLocked(path, lock);
    if (!finished || !**finished) {
        return false;
    }
    // Runs with the mutex held, so `read` must not call the decoder's locking methods, such as
    // `take` or `scale`.
    read(***finished);
    return true;
}

// A picture waiting to be taken with more pixels than the scale now asks for; empty when none.
std::string ImageDecoder::oversizedLocked() const {
    for (const auto& [path, result] : results_) {
        if (result && *result && (*result)->largerThan(scale_)) {
            return path;
        }
    }
    return {};
}

// The result is taken out while it shrinks, so that `take` waits for the smaller picture.
void ImageDecoder::shrinkWaiting(const std::string& path, std::unique_lock<std::mutex>& lock) {
    DecodedImage picture = std::move(**results_[path]);
    results_[path].reset();
    // Copied so that the shrinking can run unlocked. If the scale drops again meanwhile, the
    // worker's next pass finds the picture oversized and shrinks it once more.
    const float scale = scale_;
    lock.unlock();
    picture.image =
        std::move(picture.image)
            .shrunkTo(DecodedImage::pixelsAt(picture.contentSize.width, scale),
                      DecodedImage::pixelsAt(picture.contentSize.height, scale), kBandBytes);
    lock.lock();
    results_[path] = std::move(picture);
    lock.unlock();
    changed_.notify_all();
}

void ImageDecoder::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            std::string oversized;
            changed_.wait(lock, [&] {
                oversized = oversizedLocked();
                return stopping_ || !queue_.empty() || !oversized.empty();
            });
            if (stopping_) {
                return;
            }
            // Shrinking goes before queued decodes, because a `take` may be blocked on that
            // picture. The lock comes back released.
            if (!oversized.empty()) {
                shrinkWaiting(oversized, lock);
                continue;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Must run without the mutex: decoding is slow, and the callback's `scale()` locks it
        // itself.
        std::optional<DecodedImage> image = decode(job.path, [this] { return scale(); });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A failed decode is stored as a filled outer value with an empty inner one, which
            // ends the wait in `finishedLocked`.
            results_[job.path] = std::move(image);
        }
        changed_.notify_all();
        if (job.whenDecoded) {
            Runtime::shared().runOnMainThread(
                [whenDecoded = std::move(job.whenDecoded), path = job.path] { whenDecoded(path); });
        }
    }
}

}  // namespace engine
