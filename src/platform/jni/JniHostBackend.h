#pragma once

#include <jni.h>

#include "engine/platform/HostCalls.h"

// Host calls through the Java Native Interface: every call finds the class and the static
// method anew, converts the arguments (texts become Java strings, a null text a null
// reference), calls, and releases the strings and the class reference afterwards. A class or
// method that cannot be found, or a Java exception thrown by the call, answers nothing; the
// exception is cleared so the JVM stays usable.
//
// Holds the process's JavaVM (not owned). Calls may come from any thread; a thread not yet
// known to the JVM is attached for the call and detached after it.
//
// Classes are looked up through the class loader of the host's own classes, kept from the load
// of the library: a thread the native side attached itself would otherwise search the system
// class loader, which on Android knows none of the app's classes. When the anchor class is not
// there at load, lookups fall back to the calling thread's FindClass.
class JniHostBackend : public engine::HostCalls::Backend {
  public:
    // `env` belongs to the thread loading the library (inside JNI_OnLoad); `anchorClass` is a
    // class of the host in JNI form ("org/quorvel/app/QuorvelActivity"). The loader is kept for
    // the life of the process.
    JniHostBackend(JavaVM* vm, JNIEnv* env, const char* anchorClass);

    std::optional<engine::HostCalls::Value> callStatic(
        const std::string& className, const std::string& method, const std::string& signature,
        const engine::HostCalls::Arguments& arguments) override;

  private:
    jclass findClass(JNIEnv* env, const std::string& className) const;

    JavaVM* vm_;
    jobject loader_ = nullptr;
    jmethodID loadClass_ = nullptr;
};
