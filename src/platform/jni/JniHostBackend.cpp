/*
 * Carries a host call from C++ to a static Java method and brings its result back. callStatic()
 * checks the arguments against the signature, obtains an environment for the current thread,
 * resolves class and method, converts the arguments and lets invoke() make the call. Two scope
 * objects undo the thread attachment and the local references on every way out. An empty optional
 * means the call failed, which differs from an answer holding a null text.
 */
#include "platform/jni/JniHostBackend.h"

#include <algorithm>
#include <vector>

namespace {

using engine::HostCalls;

// The JNI environment of the calling thread, attaching it for the scope when needed.
class ThreadEnvironment {
  public:
    explicit ThreadEnvironment(JavaVM* vm) : vm_(vm) {
        // Only a detached thread is attached, and only that attachment is undone in the
        // destructor. Detaching a thread that the JVM already knew would cut it off while Java
        // code may still be running further up its stack. For any other failure env_ must end up
        // null, which callStatic() tests.
        if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6) == JNI_EDETACHED) {
            if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
                attached_ = true;
            } else {
                env_ = nullptr;
            }
        }
    }
    ~ThreadEnvironment() {
        if (attached_) {
            vm_->DetachCurrentThread();
        }
    }
    ThreadEnvironment(const ThreadEnvironment&) = delete;
    ThreadEnvironment& operator=(const ThreadEnvironment&) = delete;

    JNIEnv* get() const { return env_; }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Local references made for one call, deleted when it ends.
class LocalReferences {
  public:
    explicit LocalReferences(JNIEnv* env) : env_(env) {}
    ~LocalReferences() {
        // Local references are otherwise freed only when a native method returns to Java or the
        // thread detaches. A long-running native thread would pile them up with each call.
        for (jobject object : objects_) {
            env_->DeleteLocalRef(object);
        }
    }
    LocalReferences(const LocalReferences&) = delete;
    LocalReferences& operator=(const LocalReferences&) = delete;

    template <typename T>
    T keep(T object) {
        if (object) {
            objects_.push_back(object);
        }
        return object;
    }

  private:
    JNIEnv* env_;
    std::vector<jobject> objects_;
};

// Answers whether an exception was pending, and clears it. Most JNI functions must not be called
// while one is pending, so this comes before further JNI work.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// False when a text could not be made into a Java string.
bool convertArguments(JNIEnv* env, const HostCalls::Arguments& arguments,
                      LocalReferences& references, std::vector<jvalue>& values) {
    for (const auto& argument : arguments) {
        // A jvalue is a union without a type tag: the call reads each slot as the signature says.
        // The field filled here must therefore agree with the signature, which callStatic() has
        // checked beforehand.
        jvalue value{};
        if (const auto* text = std::get_if<std::string>(&argument)) {
            value.l = references.keep(env->NewStringUTF(text->c_str()));
            // Strings made for earlier arguments are already kept in the references, so returning
            // here does not leak them.
            if (!value.l) {
                clearException(env);
                return false;
            }
        } else if (const auto* number = std::get_if<int>(&argument)) {
            value.i = *number;
        } else if (const auto* real = std::get_if<float>(&argument)) {
            value.f = *real;
        } else if (const auto* flag = std::get_if<bool>(&argument)) {
            value.z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            value.l = nullptr;
        }
        values.push_back(value);
    }
    return true;
}

std::optional<HostCalls::Value> invoke(JNIEnv* env, jclass type, jmethodID id,
                                       HostCalls::Kind result, const jvalue* values,
                                       LocalReferences& references) {
    // For a void method this stays default-constructed. The caller still receives a filled
    // optional, which tells success from failure.
    HostCalls::Value answer;
    switch (result) {
        case HostCalls::Kind::Void:
            env->CallStaticVoidMethodA(type, id, values);
            break;
        case HostCalls::Kind::Boolean:
            answer = env->CallStaticBooleanMethodA(type, id, values) == JNI_TRUE;
            break;
        case HostCalls::Kind::Int:
            answer = static_cast<int>(env->CallStaticIntMethodA(type, id, values));
            break;
        case HostCalls::Kind::Float:
            answer = static_cast<float>(env->CallStaticFloatMethodA(type, id, values));
            break;
        case HostCalls::Kind::String: {
            auto* text = references.keep(
                static_cast<jstring>(env->CallStaticObjectMethodA(type, id, values)));
            // Checked before the text is touched, because GetStringUTFChars must not run with an
            // exception pending. The other kinds need no JNI call after theirs and share the check
            // below the switch.
            if (clearException(env)) {
                return std::nullopt;
            }
            // A Java null is a valid result, answered as nullptr and not as a failed call.
            if (!text) {
                answer = nullptr;
                break;
            }
            const char* chars = env->GetStringUTFChars(text, nullptr);
            if (!chars) {
                clearException(env);
                return std::nullopt;
            }
            // The characters belong to the JVM until released, so they are copied first.
            answer = std::string(chars);
            env->ReleaseStringUTFChars(text, chars);
            break;
        }
    }
    if (clearException(env)) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

JniHostBackend::JniHostBackend(JavaVM* vm, JNIEnv* env, const char* anchorClass) : vm_(vm) {
    // Without an environment loader_ stays null, and findClass() uses FindClass instead.
    if (!env) {
        return;
    }
    LocalReferences references(env);
    jclass anchor = references.keep(env->FindClass(anchorClass));
    jclass classType = references.keep(env->FindClass("java/lang/Class"));
    jclass loaderType = references.keep(env->FindClass("java/lang/ClassLoader"));
    if (clearException(env) || !anchor || !classType || !loaderType) {
        return;
    }
    jmethodID getClassLoader =
        env->GetMethodID(classType, "getClassLoader", "()Ljava/lang/ClassLoader;");
    loadClass_ = env->GetMethodID(loaderType, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearException(env) || !getClassLoader || !loadClass_) {
        return;
    }
    jobject loader = references.keep(env->CallObjectMethod(anchor, getClassLoader));
    if (!clearException(env) && loader) {
        // The local reference ends with this constructor and is valid on this thread only. The
        // global one lets later calls on other threads use the loader.
        loader_ = env->NewGlobalRef(loader);
    }
}

// A local reference the caller deletes, or nullptr (no exception left pending).
jclass JniHostBackend::findClass(JNIEnv* env, const std::string& className) const {
    if (!loader_) {
        jclass type = env->FindClass(className.c_str());
        clearException(env);
        return type;
    }
    std::string binaryName = className;
    // loadClass expects the dotted form, FindClass the one with slashes: "java/lang/Class" becomes
    // "java.lang.Class".
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = env->NewStringUTF(binaryName.c_str());
    if (!name) {
        clearException(env);
        return nullptr;
    }
    auto* type = static_cast<jclass>(env->CallObjectMethod(loader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (clearException(env)) {
        return nullptr;
    }
    return type;
}

std::optional<HostCalls::Value> JniHostBackend::callStatic(const std::string& className,
                                                           const std::string& method,
                                                           const std::string& signature,
                                                           const HostCalls::Arguments& arguments) {
    const auto parsed = HostCalls::parseSignature(signature);
    // Nothing has been attached or allocated yet, so a malformed signature or unsuitable arguments
    // cost no JNI work.
    if (!vm_ || !parsed || !HostCalls::argumentsMatch(*parsed, arguments)) {
        return std::nullopt;
    }
    // Declared before the references on purpose: destruction runs in reverse, so the local
    // references are deleted while the thread is still attached and its environment valid.
    ThreadEnvironment environment(vm_);
    JNIEnv* env = environment.get();
    if (!env) {
        return std::nullopt;
    }
    LocalReferences references(env);
    jclass type = references.keep(findClass(env, className));
    if (!type) {
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(type, method.c_str(), signature.c_str());
    if (!id) {
        clearException(env);
        return std::nullopt;
    }
    std::vector<jvalue> values;
    if (!convertArguments(env, arguments, references, values)) {
        return std::nullopt;
    }
    return invoke(env, type, id, parsed->result, values.data(), references);
}
