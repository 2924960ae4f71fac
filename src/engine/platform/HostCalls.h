#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// Static calls into the host application (on a phone: the Java side) by class, method name and
// JVM-style signature, e.g. ("org/example/Host", "getDensity", "()F").
//
// Every call is looked up anew by the current backend; when the class, the method or the exact
// signature is missing the call answers nothing (std::nullopt / false) and the caller uses its
// own fallback. Two backends exist: `HostCalls::Registry` (C++ callables, for desktop hosts and
// tests) and the JNI bridge of the mobile build. With no backend set every lookup fails.
//
// The backend is a process-wide setting owned here (shared_ptr); calls are made on the main
// thread only.
class HostCalls {
  public:
    // One argument or result. Texts may be null (a null reference on the host side); a result
    // of a void method is std::monostate.
    using Value = std::variant<std::monostate, std::nullptr_t, bool, int, float, std::string>;
    using Arguments = std::vector<Value>;

    // The kinds a signature names; only those the game passes across are supported.
    enum class Kind { Void, Boolean, Int, Float, String };

    struct Signature {
        std::vector<Kind> parameters;
        Kind result = Kind::Void;
    };

    class Backend {
      public:
        virtual ~Backend() = default;
        // The method's result, or nothing when it cannot be found or called.
        virtual std::optional<Value> callStatic(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature,
                                                const Arguments& arguments) = 0;
    };

    // C++ callables standing in for host methods, keyed by class, method and signature.
    class Registry : public Backend {
      public:
        using Function = std::function<Value(const Arguments&)>;

        void add(const std::string& className, const std::string& method,
                 const std::string& signature, Function function);
        void remove(const std::string& className, const std::string& method,
                    const std::string& signature);
        std::optional<Value> callStatic(const std::string& className, const std::string& method,
                                        const std::string& signature,
                                        const Arguments& arguments) override;

      private:
        using Key = std::tuple<std::string, std::string, std::string>;
        std::map<Key, Function> functions_;
    };

    static void setBackend(std::shared_ptr<Backend> backend);
    static std::shared_ptr<Backend> backend();

    // Parses "(Ljava/lang/String;I)V" and the like; nothing for a malformed signature or one
    // naming a kind outside `Kind`.
    static std::optional<Signature> parseSignature(const std::string& signature);
    // True when `arguments` fit the parameters of `signature` (a null fits a String).
    static bool argumentsMatch(const Signature& signature, const Arguments& arguments);

    static std::optional<Value> callStatic(const std::string& className, const std::string& method,
                                           const std::string& signature,
                                           const Arguments& arguments = {});
    // Typed forms: nothing when the lookup failed or the answer has another type.
    static std::optional<float> callStaticFloat(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature,
                                                const Arguments& arguments = {});
    static std::optional<int> callStaticInt(const std::string& className, const std::string& method,
                                            const std::string& signature,
                                            const Arguments& arguments = {});
    // True when the method was found and called.
    static bool callStaticVoid(const std::string& className, const std::string& method,
                               const std::string& signature, const Arguments& arguments = {});
};

}  // namespace engine
