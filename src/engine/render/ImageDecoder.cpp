#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

ImageDecoder& ImageDecoder::shared() {
    static ImageDecoder decoder;
    return decoder;
}

// The runtime is made first, so that it outlives the worker that posts to it; the PNG reader
// is set up here, on the main thread, before the worker may use it.
ImageDecoder::ImageDecoder() {
    Runtime::shared();
    if (kThreads) {
        IMG_Init(IMG_INIT_PNG);
    }
}

bool ImageDecoder::threads() {
    return kThreads;
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
        if (results_.count(path)) {
            return;
        }
        results_[path];
        queue_.push_back({path, std::move(whenDecoded)});
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

bool ImageDecoder::isPending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.count(path) != 0;
}

std::optional<std::optional<Image>> ImageDecoder::take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = results_.find(path);
    if (found == results_.end()) {
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return found->second.has_value(); });
    std::optional<std::optional<Image>> result = std::move(found->second);
    results_.erase(found);
    return result;
}

void ImageDecoder::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                // SDL keeps an error text per thread it has seen; this one ends here.
                lock.unlock();
                SDL_TLSCleanup();
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        std::optional<Image> image = Image::load(job.path);
        {
            std::lock_guard<std::mutex> lock(mutex_);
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
