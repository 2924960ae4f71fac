// The driver of the bridge test: native methods of the Java test class that make the core's
// host calls through the real JNI backend, and run frames of the core.

#include <jni.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/GameApp.h"
#include "app/Utils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/HostCalls.h"
#include "engine/runtime/Runtime.h"
#include "platform/AdManager.h"
#include "platform/ExternalLinks.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"

namespace {

std::string line(const char* key, const std::string& value) {
    return std::string(key) + "=" + value;
}

// Two fixed decimals give the report the same text for a value each time, whatever small rounding
// error the float carries.
std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// "tweet_status" events heard since the last frame, as "data@main" or "data@other".
std::string heardEvents;
// Set at the start of runHostCalls and compared in the listener. Frames must run on that same
// thread for their events to be marked "@main".
std::thread::id mainThread;

// The runtime is shared and outlives a single call, so the flag keeps a second run from adding
// another listener, which would record each event twice.
void listenForShareStatus() {
    static bool listening = false;
    if (listening) {
        return;
    }
    listening = true;
    engine::Runtime::shared().eventDispatcher().addCustomListener(
        TwitterHelper::kStatusEvent,
        [](engine::CustomEvent& event) {
            const auto* status = static_cast<const std::string*>(event.data);
            if (!heardEvents.empty()) {
                heardEvents += ",";
            }
            heardEvents += *status;
            heardEvents += std::this_thread::get_id() == mainThread ? "@main" : "@other";
        },
        0);
}

}  // namespace

extern "C" {

// Keeps the JVM from running the core's own load hook a second time for this library.
JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) {
    return JNI_VERSION_1_6;
}

// Returns a report of key=value lines and judges nothing itself. It must run before runOneFrame,
// since it registers the listener and notes the main thread.
JNIEXPORT jstring JNICALL Java_org_quorvel_test_BridgeCheck_runHostCalls(JNIEnv* env, jclass) {
    using engine::HostCalls;
    mainThread = std::this_thread::get_id();
    listenForShareStatus();
    std::string seen;
    // The cast gives null both when no application exists and when it is of another type, so
    // either case reports "none".
    const bool gameApp = dynamic_cast<GameApp*>(engine::Application::current()) != nullptr;
    seen += line("application", gameApp ? "GameApp" : "none") + "\n";
    seen += line("density", decimal(Utils::getScreenScale())) + "\n";
    seen += line("width150",
                 decimal(Utils::convertToOpenGLPoint(150, Utils::Orientation::Horizontal))) +
            "\n";
    seen +=
        line("height150", decimal(Utils::convertToOpenGLPoint(150, Utils::Orientation::Vertical))) +
        "\n";
    // A failed JNI lookup leaves a Java exception pending, and few JNI calls are allowed until it
    // is cleared. The calls that follow therefore also depend on the backend having cleared it.
    const bool missingMethod =
        HostCalls::callStaticVoid(HostClasses::kActivity, "noSuchMethod", "()V");
    seen += line("missing_method", missingMethod ? "yes" : "no") + "\n";
    const bool missingClass =
        HostCalls::callStaticFloat("org/quorvel/app/NoSuchClass", HostClasses::kGetDensity,
                                   HostClasses::kGetDensitySignature)
            .has_value();
    seen += line("missing_class", missingClass ? "yes" : "no") + "\n";
    // A thread of the core's own, unknown to the JVM until the call attaches it.
    float density = 0;
    std::optional<int> width;
    // A JNIEnv is valid only on its own thread, so the backend cannot reuse the caller's here. The
    // join makes it safe to read density and width afterwards, as both are written through
    // references.
    std::thread([&] {
        density = Utils::getScreenScale();
        width = HostCalls::callStaticInt(HostClasses::kActivity, HostClasses::kGetScreenWidth,
                                         HostClasses::kScreenSizeSignature);
    }).join();
    seen += line("density_on_native_thread", decimal(density)) + "\n";
    seen += line("width_on_native_thread", width ? std::to_string(*width) : "none") + "\n";

    AdManager::initializePelmoInterstitial();
    AdManager::showInterstitial();
    TwitterHelper::getInstance()->tweet({{TwitterHelper::kMessageKey, TwitterHelper::shareText()},
                                         {TwitterHelper::kImageKey, "/data/captured.png"}});
    // The second share carries no image, so both forms of the call are made.
    TwitterHelper::getInstance()->tweet({{TwitterHelper::kMessageKey, TwitterHelper::shareText()}});
    // Reports what the listener has heard before any frame was run here, with "0" for nothing.
    seen += line("events_before_frame", heardEvents.empty() ? "0" : heardEvents) + "\n";
    seen += line("store_link", ExternalLinks::storeLinkForShare());
    return env->NewStringUTF(seen.c_str());
}

// Clears what was heard earlier, so the returned text holds only the events delivered while
// starting the runtime and running one fixed step. An empty string means that none arrived.
JNIEXPORT jstring JNICALL Java_org_quorvel_test_BridgeCheck_runOneFrame(JNIEnv* env, jclass) {
    heardEvents.clear();
    auto& runtime = engine::Runtime::shared();
    runtime.start();
    runtime.step(engine::Runtime::kFixedStep);
    return env->NewStringUTF(heardEvents.c_str());
}

}  // extern "C"
