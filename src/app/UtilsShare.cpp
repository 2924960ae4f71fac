#include "app/UtilsShare.h"

#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "platform/TwitterHelper.h"

namespace {

constexpr const char* kCaptureFile = "captured.png";

void sharePost(bool captured, const std::string& path) {
    TwitterHelper::Post post{{TwitterHelper::kMessageKey, TwitterHelper::shareText()}};
    if (captured) {
        post[TwitterHelper::kImageKey] = path;
    }
    TwitterHelper::getInstance()->tweet(post);
}

}  // namespace

namespace Utils {

// Without a renderer no frame will ever be drawn, so the text goes out alone at once.
void requestToShare() {
    const std::string path = engine::Files::shared().writableDirectory() + "/" + kCaptureFile;
    engine::Renderer* renderer = engine::Runtime::shared().renderer();
    if (!renderer) {
        sharePost(false, path);
        return;
    }
    renderer->captureNextFrame(path, sharePost);
}

void requestToReview() {}

}  // namespace Utils
