#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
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

float DecodedImage::scale() const {
    if (contentSize.width <= 0 || contentSize.height <= 0) {
        return 1.0f;
    }
    return std::min(image.width() / contentSize.width, image.height() / contentSize.height);
}

std::optional<DecodedImage> ImageDecoder::decode(const std::string& path, float scale) {
    std::optional<Image> image = Image::load(path);
    if (!image) {
        return std::nullopt;
    }
    return atScale(std::move(*image), scale);
}

DecodedImage ImageDecoder::atScale(Image image, float scale) {
    DecodedImage decoded{std::move(image), Size()};
    decoded.contentSize =
        Size(static_cast<float>(decoded.image.width()), static_cast<float>(decoded.image.height()));
    if (scale < 1.0f) {
        decoded.image =
            decoded.image.shrunkTo(static_cast<int>(std::ceil(decoded.contentSize.width * scale)),
                                   static_cast<int>(std::ceil(decoded.contentSize.height * scale)));
    }
    return decoded;
}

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

void ImageDecoder::setScale(float scale) {
    std::lock_guard<std::mutex> lock(mutex_);
    scale_ = scale;
}

float ImageDecoder::scale() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scale_;
}

bool ImageDecoder::isPending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_.count(path) != 0;
}

std::optional<std::optional<DecodedImage>> ImageDecoder::take(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto found = results_.find(path);
    if (found == results_.end()) {
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return found->second.has_value(); });
    std::optional<std::optional<DecodedImage>> result = std::move(found->second);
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
        // The scale is read once the file is inflated, so that a window sized meanwhile (the
        // first one, at start) is already the one the picture is made for.
        std::optional<Image> loaded = Image::load(job.path);
        std::optional<DecodedImage> image;
        if (loaded) {
            image = atScale(std::move(*loaded), scale());
        }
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
