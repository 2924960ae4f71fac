// The native side of the host activity: what the JVM calls when it loads the native core, and
// the two share callbacks the host activity declares as native methods.

#include <jni.h>

#include <memory>

#ifdef __ANDROID__
#include <android/log.h>
#else
#include <cstdio>
#endif

#include "app/GameApp.h"
#include "engine/platform/HostCalls.h"
#include "platform/HostClasses.h"
#include "platform/TwitterHelper.h"
#include "platform/jni/JniHostBackend.h"
#include "scenes/SplashHandOver.h"

namespace {

// The application object of this process; a second load of the core replaces it.
std::unique_ptr<GameApp> application;

// The one line the core logs: to Android's log under the tag "main", elsewhere to stderr in
// the same form.
void logCoreLoaded() {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_DEBUG, "main", "native core loaded");
#else
    std::fputs("D/main: native core loaded\n", stderr);
#endif
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        env = nullptr;
    }
    // The load runs on a thread of the host, whose lookups see the host's classes: the class
    // loader found from here serves every later call, from whatever thread.
    engine::HostCalls::setBackend(
        std::make_shared<JniHostBackend>(vm, env, HostClasses::kActivity));
    SplashHandOver::toGameScreen();
    application = std::make_unique<GameApp>();
    logCoreLoaded();
    return JNI_VERSION_1_6;
}

// The host may call these on any thread; TwitterHelper queues the event for the main thread.
JNIEXPORT void JNICALL Java_org_quorvel_app_QuorvelActivity_onShareTwitterSuccessfully(JNIEnv*,
                                                                                       jobject) {
    TwitterHelper::shareDidFinish(true);
}

JNIEXPORT void JNICALL Java_org_quorvel_app_QuorvelActivity_onShareTwitterCanceled(JNIEnv*,
                                                                                   jobject) {
    TwitterHelper::shareDidFinish(false);
}

}  // extern "C"
