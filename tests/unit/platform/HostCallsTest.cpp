/*
 * Checks the bridge that lets the game call host functions by class name, method name and
 * signature string. A signature is parsed into parameter and result kinds, and a call goes to the
 * registered function only if lookup and arguments fit. Failure shows as an empty or false answer,
 * not as an exception. The tests share one registry, set as the global backend for the length of
 * each test, and may change it between calls or even during one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HostCalls.h"

namespace {

using engine::HostCalls;

// The backend and the test share the registry, so functions added in a test body are found without
// setting the backend again. TearDown clears the global so that nothing carries over to the next
// test.
class HostCallsTest : public ::testing::Test {
  protected:
    void SetUp() override { HostCalls::setBackend(registry_); }
    void TearDown() override { HostCalls::setBackend(nullptr); }

    std::shared_ptr<HostCalls::Registry> registry_ = std::make_shared<HostCalls::Registry>();
};

TEST(HostCallsSignature, ParsesTheKindsTheGamePasses) {
    struct Row {
        const char* signature;
        bool valid;
        std::vector<HostCalls::Kind> parameters;
        HostCalls::Kind result;
    };
    using K = HostCalls::Kind;
    // The invalid rows each break one rule: empty text, no result, an unclosed list, void as a
    // parameter, text after the result, an object type other than String, a String without its
    // semicolon, and a kind that is not supported.
    const Row rows[] = {
        {"()F", true, {}, K::Float},
        {"()I", true, {}, K::Int},
        {"()V", true, {}, K::Void},
        {"(Ljava/lang/String;Ljava/lang/String;)V", true, {K::String, K::String}, K::Void},
        {"(Ljava/lang/String;I)V", true, {K::String, K::Int}, K::Void},
        {"(ZF)Z", true, {K::Boolean, K::Float}, K::Boolean},
        {"", false, {}, K::Void},
        {"()", false, {}, K::Void},
        {"(I", false, {}, K::Void},
        {"(V)V", false, {}, K::Void},
        {"()FF", false, {}, K::Void},
        {"(Ljava/lang/Object;)V", false, {}, K::Void},
        {"(Ljava/lang/String)V", false, {}, K::Void},
        {"(J)V", false, {}, K::Void},
    };
    for (const auto& row : rows) {
        const auto parsed = HostCalls::parseSignature(row.signature);
        // A row marked invalid must give no result at all; its parameters and result only fill the
        // struct and are not compared.
        ASSERT_EQ(parsed.has_value(), row.valid) << row.signature;
        if (parsed) {
            EXPECT_EQ(parsed->parameters, row.parameters) << row.signature;
            EXPECT_EQ(parsed->result, row.result) << row.signature;
        }
    }
}

TEST_F(HostCallsTest, CallsTheRegisteredFunctionWithItsArguments) {
    HostCalls::Arguments received;
    registry_->add("host/Activity", "post", "(Ljava/lang/String;Ljava/lang/String;)V",
                   [&](const HostCalls::Arguments& arguments) {
                       // Copied, because the reference is only good during the call and the checks
                       // come afterwards.
                       received = arguments;
                       return HostCalls::Value{};
                   });
    EXPECT_TRUE(HostCalls::callStaticVoid("host/Activity", "post",
                                          "(Ljava/lang/String;Ljava/lang/String;)V",
                                          {std::string("text"), nullptr}));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(std::get<std::string>(received[0]), "text");
    // A null argument keeps its own type on the way, so the function can tell it from an empty
    // string.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(received[1]));
}

TEST_F(HostCallsTest, FailedLookupsAnswerNothing) {
    registry_->add("host/Activity", "getDensity", "()F",
                   [](const HostCalls::Arguments&) { return HostCalls::Value{2.5f}; });
    struct Row {
        const char* name;
        const char* className;
        const char* method;
        const char* signature;
        HostCalls::Arguments arguments;
    };
    // Each row spoils one part of an otherwise good call. The last finds the function but passes
    // an argument where "()F" takes none.
    const Row rows[] = {
        {"other class", "host/Other", "getDensity", "()F", {}},
        {"other method", "host/Activity", "getScale", "()F", {}},
        {"other signature", "host/Activity", "getDensity", "()I", {}},
        {"extra argument", "host/Activity", "getDensity", "()F", {1}},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(HostCalls::callStatic(row.className, row.method, row.signature, row.arguments))
            << row.name;
    }
    // The unspoiled call works, so the rows above failed because of their one difference and not
    // for want of a registration.
    EXPECT_EQ(HostCalls::callStaticFloat("host/Activity", "getDensity", "()F"), 2.5f);
    // A float answer is not an int answer.
    EXPECT_FALSE(HostCalls::callStaticInt("host/Activity", "getDensity", "()F"));

    HostCalls::setBackend(nullptr);
    EXPECT_FALSE(HostCalls::callStaticFloat("host/Activity", "getDensity", "()F"));
}

// Neither a miss nor a hit is remembered: the method is found as soon as it is added and gone as
// soon as it is removed.
TEST_F(HostCallsTest, LooksUpOnEveryCall) {
    EXPECT_FALSE(HostCalls::callStaticInt("host/Activity", "getScreenWidth", "()I"));
    registry_->add("host/Activity", "getScreenWidth", "()I",
                   [](const HostCalls::Arguments&) { return HostCalls::Value{1080}; });
    EXPECT_EQ(HostCalls::callStaticInt("host/Activity", "getScreenWidth", "()I"), 1080);
    registry_->remove("host/Activity", "getScreenWidth", "()I");
    EXPECT_FALSE(HostCalls::callStaticInt("host/Activity", "getScreenWidth", "()I"));
}

TEST_F(HostCallsTest, FunctionMayUnregisterItselfWhileItRuns) {
    int calls = 0;
    registry_->add("host/Activity", "once", "()V", [&](const HostCalls::Arguments&) {
        ++calls;
        // Removes the registry's entry for the function that is running. The call has to keep the
        // callable alive until it returns, or its captures would be destroyed under it.
        registry_->remove("host/Activity", "once", "()V");
        return HostCalls::Value{};
    });
    // Succeeds although the entry is already gone when the function returns; only the next lookup
    // fails.
    EXPECT_TRUE(HostCalls::callStaticVoid("host/Activity", "once", "()V"));
    EXPECT_FALSE(HostCalls::callStaticVoid("host/Activity", "once", "()V"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
