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
class JniHostBackend : public engine::HostCalls::Backend {
  public:
    explicit JniHostBackend(JavaVM* vm) : vm_(vm) {}

    std::optional<engine::HostCalls::Value> callStatic(
        const std::string& className, const std::string& method, const std::string& signature,
        const engine::HostCalls::Arguments& arguments) override;

  private:
    JavaVM* vm_;
};
