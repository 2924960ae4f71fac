/*
 * Routes static host calls to the backend currently set and reports a failed lookup as an empty
 * answer. The registry backend finds a callable by its exact class, method and signature, then
 * parses that signature and checks the arguments against it before calling. The typed forms go
 * through the same callStatic and also check which type the answer holds.
 */
#include "engine/platform/HostCalls.h"

#include <utility>

namespace engine {

namespace {

// Created on first use and null until a backend is set; the setter, the getter and callStatic
// share it.
std::shared_ptr<HostCalls::Backend>& currentBackend() {
    static std::shared_ptr<HostCalls::Backend> backend;
    return backend;
}

// Reads one type at `pos` and moves past it.
std::optional<HostCalls::Kind> readKind(const std::string& text, std::size_t& pos) {
    // Reached when the text ends where a type is due, as after the bracket in "()".
    if (pos >= text.size()) {
        return std::nullopt;
    }
    switch (text[pos]) {
        case 'V':
            ++pos;
            return HostCalls::Kind::Void;
        case 'Z':
            ++pos;
            return HostCalls::Kind::Boolean;
        case 'I':
            ++pos;
            return HostCalls::Kind::Int;
        case 'F':
            ++pos;
            return HostCalls::Kind::Float;
        case 'L': {
            // An object type runs up to its semicolon, and String is the one class accepted. On
            // failure pos is left where it was.
            const auto end = text.find(';', pos);
            if (end == std::string::npos ||
                text.compare(pos, end - pos + 1, "Ljava/lang/String;") != 0) {
                return std::nullopt;
            }
            pos = end + 1;
            return HostCalls::Kind::String;
        }
        default:
            return std::nullopt;
    }
}

// Types must match exactly, with no conversion: an int does not fit a Float parameter. A null fits
// only a String.
bool fits(HostCalls::Kind kind, const HostCalls::Value& value) {
    switch (kind) {
        case HostCalls::Kind::Boolean:
            return std::holds_alternative<bool>(value);
        case HostCalls::Kind::Int:
            return std::holds_alternative<int>(value);
        case HostCalls::Kind::Float:
            return std::holds_alternative<float>(value);
        case HostCalls::Kind::String:
            return std::holds_alternative<std::string>(value) ||
                   std::holds_alternative<std::nullptr_t>(value);
        case HostCalls::Kind::Void:
            return false;
    }
    return false;
}

}  // namespace

void HostCalls::Registry::add(const std::string& className, const std::string& method,
                              const std::string& signature, Function function) {
    // Adding under the same three names replaces the earlier function.
    functions_[{className, method, signature}] = std::move(function);
}

void HostCalls::Registry::remove(const std::string& className, const std::string& method,
                                 const std::string& signature) {
    functions_.erase({className, method, signature});
}

std::optional<HostCalls::Value> HostCalls::Registry::callStatic(const std::string& className,
                                                                const std::string& method,
                                                                const std::string& signature,
                                                                const Arguments& arguments) {
    const auto found = functions_.find({className, method, signature});
    if (found == functions_.end()) {
        return std::nullopt;
    }
    // Parsing happens at the call and not in add, so a function can be registered under a
    // malformed signature, but calling it answers nothing.
    const auto parsed = parseSignature(signature);
    if (!parsed || !argumentsMatch(*parsed, arguments)) {
        return std::nullopt;
    }
    // A copy, so a host function may unregister itself while it runs.
    const Function function = found->second;
    return function(arguments);
}

void HostCalls::setBackend(std::shared_ptr<Backend> backend) {
    currentBackend() = std::move(backend);
}

// Returns a shared owner, so the caller's backend outlives a later setBackend.
std::shared_ptr<HostCalls::Backend> HostCalls::backend() {
    return currentBackend();
}

std::optional<HostCalls::Signature> HostCalls::parseSignature(const std::string& signature) {
    if (signature.empty() || signature.front() != '(') {
        return std::nullopt;
    }
    Signature parsed;
    // For "(Ljava/lang/String;I)V" pos goes from 1 to 19 past the String, to 20 past the I, and
    // stops there on the closing bracket; the result is then read at 21.
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        const auto kind = readKind(signature, pos);
        // Void is valid as a result but not as a parameter, so "(V)V" is refused.
        if (!kind || *kind == Kind::Void) {
            return std::nullopt;
        }
        parsed.parameters.push_back(*kind);
    }
    // The text ran out before a closing bracket, as in "(I".
    if (pos >= signature.size()) {
        return std::nullopt;
    }
    ++pos;
    const auto result = readKind(signature, pos);
    // Exactly one result type must end the text: "()" has none, and "()VV" leaves a character
    // over.
    if (!result || pos != signature.size()) {
        return std::nullopt;
    }
    parsed.result = *result;
    return parsed;
}

bool HostCalls::argumentsMatch(const Signature& signature, const Arguments& arguments) {
    // Equal sizes are settled first, which keeps the index below valid for both lists.
    if (signature.parameters.size() != arguments.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!fits(signature.parameters[i], arguments[i])) {
            return false;
        }
    }
    return true;
}

std::optional<HostCalls::Value> HostCalls::callStatic(const std::string& className,
                                                      const std::string& method,
                                                      const std::string& signature,
                                                      const Arguments& arguments) {
    // Held for the call, so a backend replaced meanwhile stays alive until it returns.
    const auto backend = currentBackend();
    if (!backend) {
        return std::nullopt;
    }
    return backend->callStatic(className, method, signature, arguments);
}

std::optional<float> HostCalls::callStaticFloat(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature,
                                                const Arguments& arguments) {
    const auto result = callStatic(className, method, signature, arguments);
    // Tests the type the answer actually holds, not the result named in the signature: an int
    // answer to a "()F" call gives nothing here.
    if (!result || !std::holds_alternative<float>(*result)) {
        return std::nullopt;
    }
    return std::get<float>(*result);
}

std::optional<int> HostCalls::callStaticInt(const std::string& className, const std::string& method,
                                            const std::string& signature,
                                            const Arguments& arguments) {
    const auto result = callStatic(className, method, signature, arguments);
    if (!result || !std::holds_alternative<int>(*result)) {
        return std::nullopt;
    }
    return std::get<int>(*result);
}

bool HostCalls::callStaticVoid(const std::string& className, const std::string& method,
                               const std::string& signature, const Arguments& arguments) {
    // A void method answers std::monostate, which still counts as a value, so a completed call
    // differs from a failed lookup. An answer of another type is true as well.
    return callStatic(className, method, signature, arguments).has_value();
}

}  // namespace engine
