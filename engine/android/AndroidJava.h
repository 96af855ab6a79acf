#pragma once
// engine::AndroidJavaClass, AndroidJavaObject and AndroidBridge — the
// stand-in for calls into the platform's Java classes (the publisher SDK,
// its log service, the analytics and advert SDKs, the device plug-ins). No
// Java runs here: every call is recorded, in call order, with its class,
// method, signature and arguments, and answered by a stand-in installed for
// its class or by what a test scripted for it.
//
// Rules it keeps:
// - Calls are recorded before anything else happens, so a call that is made
//   to fail is still in the record; the recording is the observable effect
//   of every SDK call, and tests read it back through AndroidBridge.
// - A call answers, in this order: a failure scripted for its class and
//   method throws AndroidJavaException (as a Java exception reaches the
//   caller of a real bridge); else the value scripted for them (the last one
//   set); else the stand-in installed for the class (Install), which does the
//   class's work; else JavaNull.
// - The record, the script, the stand-ins, the activity and the receivers
//   belong to the running Application: each new one starts with none of
//   them (the activity present again).
// - Any thread may call, a worker that outlives its Application too: the
//   record is kept, and reset for each new Application, under a lock, and a
//   stand-in is called outside it (it may call the bridge itself).
// - Arguments are plain values: Java strings, numbers and booleans, a Java
//   map of strings (java.util.Map<String, String>, in insertion order),
//   handles of Java objects (an activity, an account) and secret strings
//   (JavaSecret: keys, ids, clipboard texts), which Java sees as strings and
//   Describe never prints. Handles carry a class name and an id the bridge
//   hands out; nothing is released or collected. A handle the bridge made
//   belongs to its Application, which may use it to the end (its quit and
//   destroy callbacks included): a call on it or with it in a later one
//   (where the same id may name another object) is recorded and throws
//   AndroidJavaException.
//
// The activity's UI thread: one worker per Application (made on first use,
// joined when the Application ends; tasks still queued then are dropped).
// RunOnUiThread posts a task; RunOnUiThreadAndWait runs one and hands its
// result, or its exception, back to the waiting caller. Called on the UI
// thread itself, both run the task at once. An exception escaping a posted
// task is logged.
//
// Callbacks by name: a stand-in (any thread) calls SendToGame(receiver,
// method, text); at the next frame start the main thread calls `method`
// with the text on every component of the first active object named
// `receiver` whose class registered that method (reflection, one text
// argument). Only receivers registered with RegisterReceiver are reached;
// anything else is dropped with one warning per receiver and method that
// names both and never the text. A callback sent for an Application that
// has ended is dropped.

#include <cstdint>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/errors/Exceptions.h"

namespace engine {

// A Java class name or JNI method signature. Its text is stored once for
// the process and every JavaName of the same text shares it, so a recorded
// call, a handle or a class copies a pointer, not the text. Texts are never
// freed: they come from the game's code (a bounded set of classes and
// signatures), never from outside input. Reads and compares as its text.
class JavaName {
public:
    JavaName() = default;  // ""
    JavaName(std::string_view text);
    JavaName(const char* text) : JavaName(std::string_view(text)) {}
    JavaName(const std::string& text) : JavaName(std::string_view(text)) {}

    const std::string& str() const { return m_Text ? *m_Text : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    // Equal texts are the same stored text.
    friend bool operator==(const JavaName& a, const JavaName& b) { return a.m_Text == b.m_Text; }
    friend bool operator==(const JavaName& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const JavaName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const JavaName& a, const char* b) { return a.str() == b; }

    friend std::string operator+(const JavaName& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const JavaName& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const char* a, const JavaName& b) { return a + b.str(); }
    friend std::string operator+(const std::string& a, const JavaName& b) { return a + b.str(); }
    friend std::string operator+(std::string&& a, const JavaName& b) { return std::move(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const JavaName& name);

private:
    static const std::string& Empty();
    const std::string* m_Text = nullptr;  // the stored text; null: ""
};

// Java's null.
struct JavaNull {
    friend bool operator==(JavaNull, JavaNull) { return true; }
};

// A java.util.Map<String, String> argument, pairs in insertion order.
struct JavaStringMap {
    std::vector<std::pair<std::string, std::string>> pairs;  // key, value
    friend bool operator==(const JavaStringMap&, const JavaStringMap&) = default;
};

// A java.lang.String that must not be printed: a key, an application id, a
// device id, a clipboard text. Describe shows only its length.
struct JavaSecret {
    std::string text;
    friend bool operator==(const JavaSecret&, const JavaSecret&) = default;
};

// A handle of a Java object the bridge made (an activity, an account).
struct JavaObjectRef {
    JavaName className;     // the object's Java class
    int32_t id = 0;         // unique within the run, from 1
    uint64_t epoch = 0;     // the Application the bridge made it for; 0: made by hand, never refused
    friend bool operator==(const JavaObjectRef&, const JavaObjectRef&) = default;
};

using JavaValue =
    std::variant<JavaNull, bool, int32_t, int64_t, float, double, std::string, JavaStringMap, JavaObjectRef, JavaSecret>;

// A Java exception that reached the caller.
class AndroidJavaException : public Exception {
public:
    explicit AndroidJavaException(const std::string& message) : Exception(message) {}
};

// One recorded call.
struct AndroidCall {
    JavaName className;           // "com.flurry.android.FlurryAgent"
    std::string method;           // "logEvent"
    JavaName signature;           // JNI signature when the caller gave one, else ""
    std::vector<JavaValue> args;  // in order
    int frame = 0;                // Time::frameCount() of the call (off the main thread: of its last call there)
    JavaObjectRef target;         // the object of an instance call; id 0 for a static call
};

// The method name a constructor call is recorded under.
inline constexpr const char* JavaConstructor = "<init>";

// Reading answers. Plug-in answers are outside input: a missing (null) text
// reads as empty, a missing boolean as false, a missing object as none; a
// value of another type throws AndroidJavaException naming the class and
// the method that gave it.
std::string JavaText(const JavaValue& value, std::string_view className, std::string_view method);
bool JavaBool(const JavaValue& value, std::string_view className, std::string_view method);
int32_t JavaInt(const JavaValue& value, std::string_view className, std::string_view method);
// The text of a string or secret argument; none for any other value.
std::optional<std::string> JavaTextArg(const JavaValue& value);

class AndroidJavaObject;

// A Java class whose static methods the game calls.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(JavaName className) : m_ClassName(className) {}

    const std::string& className() const { return m_ClassName.str(); }

    // Calls a static method; returns what the script gives (JavaNull when none).
    JavaValue CallStatic(std::string_view method, std::vector<JavaValue> args = {}) const;
    // The same with a JNI method signature, for overloaded methods.
    JavaValue CallStaticSig(std::string_view method, JavaName signature, std::vector<JavaValue> args) const;
    // A static call that answers an object ("instance" singletons); none
    // when it answers null.
    AndroidJavaObject CallStaticObject(std::string_view method, std::vector<JavaValue> args = {}) const;

private:
    JavaName m_ClassName;  // the Java class's full name
};

// A Java object the game holds: instance calls by name. An empty one is
// Java's null; calling it throws AndroidJavaException.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(JavaObjectRef ref) : m_Ref(std::move(ref)) {}

    // `new className(args)`: recorded as a JavaConstructor call; the class's
    // stand-in (or a scripted failure) may refuse it by throwing.
    static AndroidJavaObject New(JavaName className, std::vector<JavaValue> args = {});
    // The object an answer names; none for null; AndroidJavaException for
    // any other value.
    static AndroidJavaObject FromAnswer(const JavaValue& value, std::string_view className, std::string_view method);

    bool IsNull() const { return m_Ref.id == 0; }
    explicit operator bool() const { return !IsNull(); }
    const JavaObjectRef& ref() const { return m_Ref; }
    const std::string& className() const { return m_Ref.className.str(); }

    JavaValue Call(std::string_view method, std::vector<JavaValue> args = {}) const;
    JavaValue CallSig(std::string_view method, JavaName signature, std::vector<JavaValue> args) const;

private:
    JavaObjectRef m_Ref;  // id 0: null
};

// What answers the calls of one Java class with real work (a stand-in for
// an SDK the device would have). Called outside the bridge's lock, on the
// calling thread; it may call the bridge, and throws AndroidJavaException
// where the Java class would throw.
class AndroidStandIn {
public:
    virtual ~AndroidStandIn() = default;
    // A static call (call.target.id == 0), an instance call or a constructor
    // (call.method == JavaConstructor, call.target the new object).
    virtual JavaValue OnCall(const AndroidCall& call) = 0;
};

// The record and the script of this Application's Java calls.
class AndroidBridge {
public:
    // A copy of the record (other threads may be adding to it).
    static std::vector<AndroidCall> Calls();
    // How many calls the record holds.
    static size_t CallCount();
    // Recorded calls of one class (every method), in order.
    static std::vector<AndroidCall> CallsOf(std::string_view className);
    static void Clear();

    // Every later call of the class's method answers `value`.
    static void SetReturn(std::string_view className, std::string_view method, JavaValue value);
    // Every later call of the class's method throws AndroidJavaException
    // with `message` after it is recorded; an empty message ends that.
    static void SetFailure(std::string_view className, std::string_view method, std::string message);

    // Every later call of the class goes to `standIn` (a null one removes it).
    static void Install(std::string_view className, std::shared_ptr<AndroidStandIn> standIn);
    static std::shared_ptr<AndroidStandIn> InstalledStandIn(std::string_view className);

    // The activity the game runs in, as the platform's player class publishes
    // it: the same handle for the run, present unless removed.
    static std::optional<JavaObjectRef> Activity();
    // The activity as a call argument: its handle, or JavaNull when none.
    static JavaValue CurrentActivity();
    // Replaces the activity; std::nullopt removes it (the "no activity" paths).
    static void SetActivity(std::optional<JavaObjectRef> activity);
    // A new handle of an object of the class.
    static JavaObjectRef NewObject(JavaName className);

    // --- the activity's UI thread -------------------------------------------
    // Posts a task to the UI thread (made for this Application on first use).
    // Main thread or UI thread: elsewhere, and without an Application, it
    // throws InvalidOperationException.
    static void RunOnUiThread(std::function<void()> task);
    // Runs `task` on the UI thread and returns its result once it is done;
    // its exception is thrown here. Main thread or UI thread, as above.
    template <class F>
    static auto RunOnUiThreadAndWait(F task) -> decltype(task()) {
        using R = decltype(task());
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> result = promise->get_future();
        RunOnUiThread([promise, task = std::move(task)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    task();
                    promise->set_value();
                } else {
                    promise->set_value(task());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
        return result.get();
    }
    // Whether the calling thread is this Application's UI thread.
    static bool IsUiThread();

    // --- callbacks by name ----------------------------------------------------
    // Lets SendToGame reach the active object `name` (main thread; counted:
    // as many Unregister calls end it).
    static void RegisterReceiver(const std::string& name);
    static void UnregisterReceiver(const std::string& name);
    static bool IsReceiver(const std::string& name);
    // Any thread: delivers `text` to `receiver`'s `method` at the next frame
    // start of the Application the sender belongs to (the UI thread's own;
    // else the one living now), as the header describes.
    static void SendToGame(const std::string& receiver, const std::string& method, const std::string& text);
    // The same for the Application of `epoch` (a worker that may outlive it).
    static void SendToGame(uint64_t epoch, const std::string& receiver, const std::string& method,
                           const std::string& text);

    // `Class.method("text", 1, {k=v}, null, <text 6 bytes>)`: one line per
    // call, for dumps and tests; secrets show only their length.
    static std::string Describe(const AndroidCall& call);
    static std::string Describe(const JavaValue& value);

    // Used by AndroidJavaClass and AndroidJavaObject.
    static JavaValue Record(AndroidCall call);
};

}  // namespace engine
