/*
 * Builds the share text, passes a post to the host's activity class and brings the outcome back as
 * a custom event on the main thread.
 */
#include "platform/TwitterHelper.h"

#include "engine/input/EventDispatcher.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "platform/ExternalLinks.h"
#include "platform/HostClasses.h"

TwitterHelper* TwitterHelper::getInstance() {
    static TwitterHelper* instance = new TwitterHelper();
    return instance;
}

std::string TwitterHelper::shareText() {
    return "コツコツ系パズル\n"
           "「ゼルブリン」\n" +
           ExternalLinks::storeLinkForShare() +
           "\n"
           "#VANTORGAME\n"
           "#ZELBRIN!";
}

void TwitterHelper::tweet(const Post& post) {
    const auto message = post.find(kMessageKey);
    const auto image = post.find(kImageKey);
    // Starts as a null reference so that a post without a picture still passes two arguments, as
    // the two-string signature demands.
    engine::HostCalls::Value imageArgument = nullptr;
    if (image != post.end()) {
        imageArgument = image->second;
    }
    engine::HostCalls::callStaticVoid(
        HostClasses::kActivity, HostClasses::kPostTwitter, HostClasses::kPostTwitterSignature,
        {message != post.end() ? message->second : std::string(), imageArgument});
}

void TwitterHelper::shareDidFinish(bool posted) {
    // The lambda copies posted because it runs after this call has returned.
    engine::Runtime::shared().runOnMainThread([posted] {
        std::string status = posted ? kStatusSuccessful : kStatusCancelled;
        engine::Runtime::shared().eventDispatcher().dispatchCustomEvent(kStatusEvent, &status);
    });
}
