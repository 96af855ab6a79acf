#pragma once
// engine::AndroidJavaClass — the stand-in for calls into the platform's Java
// classes (the publisher SDK, its log service, the analytics and advert
// SDKs). No Java runs here: every call is recorded, in call order, with its
// class, method, signature and arguments, and answers with what a test
// scripted for it (nothing by default).
//
// Rules it keeps:
// - Calls are recorded before anything else happens, so a call that is made
//   to fail is still in the record; the recording is the observable effect
//   of every SDK call, and tests read it back through AndroidBridge.
// - A call answers with the value scripted for its class and method (the
//   last one set), else with JavaNull. A call scripted to fail throws
//   AndroidJavaException after being recorded, as a Java exception reaches
//   the caller of a real bridge.
// - The record and the script belong to the running Application: each new
//   one starts with neither.
// - Arguments are plain values: Java strings, numbers and booleans, a Java
//   map of strings (java.util.Map<String, String>, in insertion order) and
//   handles of Java objects (an activity, an account). Handles carry a class
//   name and an id the bridge hands out; nothing is released or collected.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/errors/Exceptions.h"

namespace engine {

// Java's null.
struct JavaNull {
    friend bool operator==(JavaNull, JavaNull) { return true; }
};

// A java.util.Map<String, String> argument, pairs in insertion order.
struct JavaStringMap {
    std::vector<std::pair<std::string, std::string>> pairs;  // key, value
    friend bool operator==(const JavaStringMap&, const JavaStringMap&) = default;
};

// A handle of a Java object the bridge made (an activity, an account).
struct JavaObjectRef {
    std::string className;  // the object's Java class
    int32_t id = 0;         // unique within the run, from 1
    friend bool operator==(const JavaObjectRef&, const JavaObjectRef&) = default;
};

using JavaValue = std::variant<JavaNull, bool, int32_t, int64_t, float, double, std::string, JavaStringMap, JavaObjectRef>;

// A Java exception that reached the caller.
class AndroidJavaException : public Exception {
public:
    explicit AndroidJavaException(const std::string& message) : Exception(message) {}
};

// One recorded call.
struct AndroidCall {
    std::string className;        // "com.flurry.android.FlurryAgent"
    std::string method;           // "logEvent"
    std::string signature;        // JNI signature when the caller gave one, else ""
    std::vector<JavaValue> args;  // in order
    int frame = 0;                // Time::frameCount() of the call
};

// A Java class whose static methods the game calls.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : m_ClassName(std::move(className)) {}

    const std::string& className() const { return m_ClassName; }

    // Calls a static method; returns what the script gives (JavaNull when none).
    JavaValue CallStatic(std::string_view method, std::vector<JavaValue> args = {}) const;
    // The same with a JNI method signature, for overloaded methods.
    JavaValue CallStaticSig(std::string_view method, std::string_view signature, std::vector<JavaValue> args) const;

private:
    std::string m_ClassName;  // the Java class's full name
};

// The record and the script of this Application's Java calls.
class AndroidBridge {
public:
    static const std::vector<AndroidCall>& Calls();
    // Recorded calls of one class (every method), in order.
    static std::vector<AndroidCall> CallsOf(std::string_view className);
    static void Clear();

    // Every later call of the class's method answers `value`.
    static void SetReturn(std::string_view className, std::string_view method, JavaValue value);
    // Every later call of the class's method throws AndroidJavaException
    // with `message` after it is recorded; an empty message ends that.
    static void SetFailure(std::string_view className, std::string_view method, std::string message);

    // The handle of the activity the game runs in (the same for the run).
    static JavaObjectRef CurrentActivity();
    // A new handle of an object of the class.
    static JavaObjectRef NewObject(std::string_view className);

    // `Class.method("text", 1, {k=v}, null)`: one line per call, for dumps and tests.
    static std::string Describe(const AndroidCall& call);
    static std::string Describe(const JavaValue& value);

    // Used by AndroidJavaClass.
    static JavaValue Record(AndroidCall call);
};

}  // namespace engine
