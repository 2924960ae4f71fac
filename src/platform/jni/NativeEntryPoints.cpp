// The native side of the host activity: what the JVM calls when it loads the native core, and
// the two share callbacks the host activity declares as native methods.

#include <jni.h>

#include <cstdio>
#include <memory>

#include "app/GameApp.h"
#include "engine/platform/HostCalls.h"
#include "platform/TwitterHelper.h"
#include "platform/jni/JniHostBackend.h"

namespace {

// The application object of this process; a second load of the core replaces it.
std::unique_ptr<GameApp> application;

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::HostCalls::setBackend(std::make_shared<JniHostBackend>(vm));
    application = std::make_unique<GameApp>();
    std::fprintf(stderr, "D/main: native core loaded\n");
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
