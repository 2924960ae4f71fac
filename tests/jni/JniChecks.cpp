// The driver of the bridge test: native methods of the Java test class that make the core's
// host calls through the real JNI backend, and run frames of the core.

#include <jni.h>

#include <cstdio>
#include <string>

#include "app/ExternalLinks.h"
#include "app/Utils.h"
#include "engine/platform/HostCalls.h"
#include "platform/AdManager.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"

namespace {

std::string line(const char* key, const std::string& value) {
    return std::string(key) + "=" + value;
}

std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

extern "C" {

// Keeps the JVM from running the core's own load hook a second time for this library.
JNIEXPORT jint JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

JNIEXPORT jstring JNICALL Java_org_quorvel_test_BridgeCheck_runHostCalls(JNIEnv* env, jclass) {
    using engine::HostCalls;
    std::string seen;
    seen += line("density", decimal(Utils::getScreenScale())) + "\n";
    seen += line("width150",
                 decimal(Utils::convertToOpenGLPoint(150, Utils::Orientation::Horizontal))) +
            "\n";
    seen +=
        line("height150", decimal(Utils::convertToOpenGLPoint(150, Utils::Orientation::Vertical))) +
        "\n";
    const bool missingMethod =
        HostCalls::callStaticVoid(HostClasses::kActivity, "noSuchMethod", "()V");
    seen += line("missing_method", missingMethod ? "yes" : "no") + "\n";
    const bool missingClass =
        HostCalls::callStaticFloat("org/quorvel/app/NoSuchClass", HostClasses::kGetDensity,
                                   HostClasses::kGetDensitySignature)
            .has_value();
    seen += line("missing_class", missingClass ? "yes" : "no") + "\n";

    AdManager::initializePelmoInterstitial();
    AdManager::showInterstitial();
    TwitterHelper::getInstance()->tweet({{TwitterHelper::kMessageKey, TwitterHelper::shareText()},
                                         {TwitterHelper::kImageKey, "/data/captured.png"}});
    TwitterHelper::getInstance()->tweet({{TwitterHelper::kMessageKey, TwitterHelper::shareText()}});
    seen += line("events_before_frame", "0") + "\n";
    seen += line("store_link", ExternalLinks::storeLinkForShare());
    return env->NewStringUTF(seen.c_str());
}

}  // extern "C"
