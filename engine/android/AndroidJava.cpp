#include "engine/android/AndroidJava.h"

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/app/EngineModule.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/CallByName.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/time/Time.h"

namespace engine {

// --- names ----------------------------------------------------------------------

namespace {

// The stored texts of every JavaName. Never destroyed, so a JavaName read by
// a static destructor at exit is still valid; set nodes never move.
struct NameTable {
    std::mutex lock;
    std::set<std::string, std::less<>> texts;
};

NameTable& Names() {
    static NameTable* table = new NameTable;
    return *table;
}

}  // namespace

JavaName::JavaName(std::string_view text) {
    if (text.empty()) return;
    NameTable& names = Names();
    std::lock_guard<std::mutex> lock(names.lock);
    auto it = names.texts.find(text);
    if (it == names.texts.end()) it = names.texts.emplace(text).first;
    m_Text = &*it;
}

const std::string& JavaName::Empty() {
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& out, const JavaName& name) { return out << name.str(); }

namespace {

struct Script {
    bool hasReturn = false;  // a return value was set
    JavaValue value;         // what the call answers
    std::string failure;     // non-empty: the call throws this
};

// Scripts by class, then method; both looked up without a copy of the names.
using MethodScripts = std::map<std::string, Script, std::less<>>;

// The record, the script, the stand-ins and the handles of the running
// Application, all guarded by g_Lock: other threads (the UI thread, a
// stand-in's own, a worker that outlives its Application) call the bridge
// too, so the state is reset under the lock rather than as a Static<T>.
struct BridgeState {
    std::vector<AndroidCall> calls;                                             // in order
    std::map<std::string, MethodScripts, std::less<>> script;                   // by class and method
    std::map<std::string, std::shared_ptr<AndroidStandIn>, std::less<>> standIns;  // by class
    int32_t nextObjectId = 1;     // next handle id
    JavaObjectRef activity;       // the activity handle once made
    bool activityRemoved = false;  // SetActivity(none) was called
    int lastFrame = 0;            // Time::frameCount() of the main thread's last call
    std::thread::id mainThread;   // the thread that started (or ended) the Application
};

std::mutex g_Lock;
BridgeState& State() {
    static BridgeState state;
    return state;
}

// Each Application starts with a fresh state. The old one dies outside the
// lock: a stand-in's destructor may call the bridge.
[[maybe_unused]] const int s_StateReset = StaticResets::Register([] {
    BridgeState old;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        std::swap(old, State());
        State().mainThread = std::this_thread::get_id();  // resets run on the main thread
    }
});

// Main thread only: the receivers and the callbacks already warned about.
Static<std::map<std::string, int, std::less<>>> s_Receivers;
Static<std::set<std::pair<std::string, std::string>>> s_Warned;

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

template <class F>
std::string Number(F value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* KindName(const JavaValue& value) {
    static const char* const names[] = {"null",   "boolean", "int",    "long",   "float",
                                        "double", "String",  "Map",    "Object", "String"};
    return names[value.index()];
}

AndroidJavaException WrongAnswer(const JavaValue& value, std::string_view className, std::string_view method,
                                 const char* wanted) {
    return AndroidJavaException(std::string(className) + "." + std::string(method) + " answered a " +
                                KindName(value) + " where " + wanted + " was expected");
}

// The UI thread of one Application: a worker and its task queue. Tasks
// still queued when the Application ends are dropped; the one running is
// waited for.
class UiThreadModule final : public EngineModule {
public:
    explicit UiThreadModule(uint64_t epoch) : EngineModule(ModuleOrder::Platform), m_Epoch(epoch) {
        m_Worker = std::thread([this] { Run(); });
    }
    ~UiThreadModule() override {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
            dropped.swap(m_Tasks);
        }
        m_Wake.notify_all();
        m_Worker.join();
        // Dropped tasks are destroyed here, on the main thread: a waiting
        // caller's promise breaks (it cannot wait: callers are joined first).
    }

    void Post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Stopping) return;
            m_Tasks.push_back(std::move(task));
        }
        m_Wake.notify_one();
    }

    std::thread::id id() const { return m_Worker.get_id(); }

    static thread_local uint64_t t_Epoch;  // the epoch of the UI thread running this code; 0 elsewhere

private:
    void Run() {
        t_Epoch = m_Epoch;
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
                if (m_Stopping) return;
                task = std::move(m_Tasks.front());
                m_Tasks.pop_front();
            }
            try {
                task();
            } catch (const std::exception& e) {
                Log::Error(std::string("A task on the UI thread failed: ") + e.what());
            } catch (...) {
                Log::Error("A task on the UI thread failed with an exception that is not a std::exception");
            }
        }
    }

    uint64_t m_Epoch;                          // the Application it belongs to
    std::mutex m_Mutex;                        // guards the queue and the stop flag
    std::condition_variable m_Wake;            // a task or the stop arrived
    std::deque<std::function<void()>> m_Tasks;  // posted, not yet run
    bool m_Stopping = false;                   // the Application is ending
    std::thread m_Worker;                      // the UI thread (started last)
};

thread_local uint64_t UiThreadModule::t_Epoch = 0;

// The Application a call belongs to (g_Lock held): the UI thread's own; on
// the main thread the one it runs, also while that one ends (its quit and
// destroy callbacks still use its objects); elsewhere the living one.
uint64_t CallerEpoch(const BridgeState& state) {
    if (UiThreadModule::t_Epoch != 0) return UiThreadModule::t_Epoch;
    if (std::this_thread::get_id() == state.mainThread) {
        const Application* app = Application::Current();
        return app != nullptr ? app->epoch() : 0;
    }
    return Application::CurrentEpoch();
}

// A handle the bridge made for another Application than the caller's.
bool IsStale(const JavaObjectRef& ref, uint64_t callerEpoch) { return ref.epoch != 0 && ref.epoch != callerEpoch; }

// The running Application's UI thread id, readable from any thread.
std::mutex g_UiLock;
std::thread::id g_UiThread;

UiThreadModule& UiThread() {
    Application* app = Application::Current();
    if (app == nullptr) throw InvalidOperationException("RunOnUiThread: no Application is running");
    if (auto* module = Application::GetModule<UiThreadModule>()) return *module;
    auto& module = app->AddModule<UiThreadModule>(app->epoch());
    std::lock_guard<std::mutex> lock(g_UiLock);
    g_UiThread = module.id();
    return module;
}

// Delivers one callback on the main thread.
void Deliver(const std::string& receiver, const std::string& method, const std::string& text) {
    auto drop = [&](const char* why) {
        if (!s_Warned->insert({receiver, method}).second) return;
        Log::Warning("Platform callback " + receiver + "." + method + " dropped: " + why);
    };
    if (s_Receivers->find(receiver) == s_Receivers->end()) return drop("not a registered receiver");
    GameObject* target = GameObject::Find(receiver);
    if (target == nullptr) return drop("no active object of that name");
    std::vector<Ref<Component>> callable;
    for (Component* c : target->GetComponents<Component>()) {
        const Type* type = Reflection::RuntimeType(c);
        if (type != nullptr && type->FindMethod(method, ArgKind::Text) != nullptr) callable.emplace_back(c);
    }
    if (callable.empty()) return drop("no component there registered that method");
    for (auto& c : callable)
        if (c) CallByName(c.Get(), method, MethodArg(text));
}

}  // namespace

// --- answers ------------------------------------------------------------------

std::optional<std::string> JavaTextArg(const JavaValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* secret = std::get_if<JavaSecret>(&value)) return secret->text;
    return std::nullopt;
}

std::string JavaText(const JavaValue& value, std::string_view className, std::string_view method) {
    if (std::holds_alternative<JavaNull>(value)) return std::string();
    if (auto text = JavaTextArg(value)) return *text;
    throw WrongAnswer(value, className, method, "a String");
}

bool JavaBool(const JavaValue& value, std::string_view className, std::string_view method) {
    if (std::holds_alternative<JavaNull>(value)) return false;
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    throw WrongAnswer(value, className, method, "a boolean");
}

int32_t JavaInt(const JavaValue& value, std::string_view className, std::string_view method) {
    if (std::holds_alternative<JavaNull>(value)) return 0;
    if (const auto* i = std::get_if<int32_t>(&value)) return *i;
    throw WrongAnswer(value, className, method, "an int");
}

// --- classes and objects ------------------------------------------------------

JavaValue AndroidJavaClass::CallStatic(std::string_view method, std::vector<JavaValue> args) const {
    return AndroidBridge::Record(AndroidCall{m_ClassName, std::string(method), JavaName(), std::move(args), 0, {}});
}

JavaValue AndroidJavaClass::CallStaticSig(std::string_view method, JavaName signature,
                                          std::vector<JavaValue> args) const {
    return AndroidBridge::Record(AndroidCall{m_ClassName, std::string(method), signature, std::move(args), 0, {}});
}

AndroidJavaObject AndroidJavaClass::CallStaticObject(std::string_view method, std::vector<JavaValue> args) const {
    return AndroidJavaObject::FromAnswer(CallStatic(method, std::move(args)), m_ClassName, method);
}

AndroidJavaObject AndroidJavaObject::New(JavaName className, std::vector<JavaValue> args) {
    const JavaObjectRef made = AndroidBridge::NewObject(className);
    AndroidBridge::Record(AndroidCall{made.className, JavaConstructor, JavaName(), std::move(args), 0, made});
    return AndroidJavaObject(made);
}

AndroidJavaObject AndroidJavaObject::FromAnswer(const JavaValue& value, std::string_view className,
                                                std::string_view method) {
    if (std::holds_alternative<JavaNull>(value)) return AndroidJavaObject();
    if (const auto* ref = std::get_if<JavaObjectRef>(&value)) return AndroidJavaObject(*ref);
    throw WrongAnswer(value, className, method, "an object");
}

JavaValue AndroidJavaObject::Call(std::string_view method, std::vector<JavaValue> args) const {
    return CallSig(method, JavaName(), std::move(args));
}

JavaValue AndroidJavaObject::CallSig(std::string_view method, JavaName signature, std::vector<JavaValue> args) const {
    if (IsNull())
        throw AndroidJavaException("java.lang.NullPointerException: " + std::string(method) + " called on null");
    return AndroidBridge::Record(AndroidCall{m_Ref.className, std::string(method), signature, std::move(args), 0, m_Ref});
}

// --- the record -----------------------------------------------------------------

std::vector<AndroidCall> AndroidBridge::Calls() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return State().calls;
}

std::vector<AndroidCall> AndroidBridge::CallsOf(std::string_view className) {
    std::lock_guard<std::mutex> lock(g_Lock);
    std::vector<AndroidCall> out;
    for (const AndroidCall& call : State().calls)
        if (call.className == className) out.push_back(call);
    return out;
}

void AndroidBridge::Clear() {
    std::lock_guard<std::mutex> lock(g_Lock);
    State().calls.clear();
}

void AndroidBridge::SetReturn(std::string_view className, std::string_view method, JavaValue value) {
    std::lock_guard<std::mutex> lock(g_Lock);
    Script& script = State().script[std::string(className)][std::string(method)];
    script.hasReturn = true;
    script.value = std::move(value);
}

void AndroidBridge::SetFailure(std::string_view className, std::string_view method, std::string message) {
    std::lock_guard<std::mutex> lock(g_Lock);
    State().script[std::string(className)][std::string(method)].failure = std::move(message);
}

void AndroidBridge::Install(std::string_view className, std::shared_ptr<AndroidStandIn> standIn) {
    std::lock_guard<std::mutex> lock(g_Lock);
    auto& standIns = State().standIns;
    if (standIn)
        standIns[std::string(className)] = std::move(standIn);
    else if (auto it = standIns.find(className); it != standIns.end())
        standIns.erase(it);
}

std::shared_ptr<AndroidStandIn> AndroidBridge::InstalledStandIn(std::string_view className) {
    std::lock_guard<std::mutex> lock(g_Lock);
    const auto& standIns = State().standIns;
    auto it = standIns.find(className);
    return it == standIns.end() ? nullptr : it->second;
}

std::optional<JavaObjectRef> AndroidBridge::Activity() {
    std::lock_guard<std::mutex> lock(g_Lock);
    BridgeState& state = State();
    if (state.activityRemoved) return std::nullopt;
    if (state.activity.id == 0)
        state.activity = JavaObjectRef{"android.app.Activity", state.nextObjectId++, CallerEpoch(state)};
    return state.activity;
}

JavaValue AndroidBridge::CurrentActivity() {
    if (auto activity = Activity()) return *activity;
    return JavaNull{};
}

void AndroidBridge::SetActivity(std::optional<JavaObjectRef> activity) {
    std::lock_guard<std::mutex> lock(g_Lock);
    State().activityRemoved = !activity.has_value();
    if (activity) State().activity = std::move(*activity);
}

JavaObjectRef AndroidBridge::NewObject(JavaName className) {
    std::lock_guard<std::mutex> lock(g_Lock);
    BridgeState& state = State();
    return JavaObjectRef{className, state.nextObjectId++, CallerEpoch(state)};
}

JavaValue AndroidBridge::Record(AndroidCall call) {
    std::shared_ptr<AndroidStandIn> standIn;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        BridgeState& state = State();
        // Time is the main thread's: a call from another thread records the
        // frame the main thread last recorded a call in (in this
        // Application). The thread is compared itself: MainThread passes
        // every thread between two Applications, and a worker that
        // outlives one must not read Time while the next one starts.
        if (std::this_thread::get_id() == state.mainThread) state.lastFrame = Time::frameCount();
        call.frame = state.lastFrame;
        // An object of an ended Application is gone: a call on it, or passing
        // it, is recorded and refused.
        const uint64_t epoch = CallerEpoch(state);
        bool stale = IsStale(call.target, epoch);
        for (const JavaValue& arg : call.args)
            if (const auto* ref = std::get_if<JavaObjectRef>(&arg); ref && IsStale(*ref, epoch)) stale = true;
        if (stale) {
            std::string message = "java.lang.IllegalStateException: " + call.className + "." + call.method +
                                  " was given an object of an Application that has ended";
            state.calls.push_back(std::move(call));
            throw AndroidJavaException(message);
        }
        const Script* script = nullptr;  // map nodes stay put while the lock is held
        if (auto byClass = state.script.find(call.className.str()); byClass != state.script.end())
            if (auto it = byClass->second.find(call.method); it != byClass->second.end()) script = &it->second;
        const bool scripted = script && (!script->failure.empty() || script->hasReturn);
        if (!scripted)
            if (auto found = state.standIns.find(call.className.str()); found != state.standIns.end())
                standIn = found->second;
        // The stand-in reads the call after the lock is released: it keeps its own copy.
        if (standIn)
            state.calls.push_back(call);
        else
            state.calls.push_back(std::move(call));
        if (scripted) {
            if (!script->failure.empty()) throw AndroidJavaException(script->failure);
            return script->value;
        }
    }
    return standIn ? standIn->OnCall(call) : JavaValue(JavaNull{});
}

size_t AndroidBridge::CallCount() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return State().calls.size();
}

// --- the UI thread ----------------------------------------------------------------

void AndroidBridge::RunOnUiThread(std::function<void()> task) {
    if (IsUiThread()) {
        task();
        return;
    }
    // The module belongs to the main thread; other threads hand work to the
    // game through SendToGame instead.
    if (!MainThread::IsCurrent())
        throw InvalidOperationException("RunOnUiThread: call it from the main thread or the UI thread");
    UiThread().Post(std::move(task));
}

bool AndroidBridge::IsUiThread() {
    if (UiThreadModule::t_Epoch == 0) return false;
    std::lock_guard<std::mutex> lock(g_UiLock);
    return std::this_thread::get_id() == g_UiThread;
}

// --- callbacks by name --------------------------------------------------------------

void AndroidBridge::RegisterReceiver(const std::string& name) { ++(*s_Receivers)[name]; }

void AndroidBridge::UnregisterReceiver(const std::string& name) {
    auto it = s_Receivers->find(name);
    if (it != s_Receivers->end() && --it->second <= 0) s_Receivers->erase(it);
}

bool AndroidBridge::IsReceiver(const std::string& name) { return s_Receivers->count(name) != 0; }

void AndroidBridge::SendToGame(const std::string& receiver, const std::string& method, const std::string& text) {
    const uint64_t epoch = UiThreadModule::t_Epoch != 0 ? UiThreadModule::t_Epoch : Application::CurrentEpoch();
    SendToGame(epoch, receiver, method, text);
}

void AndroidBridge::SendToGame(uint64_t epoch, const std::string& receiver, const std::string& method,
                               const std::string& text) {
    MainThreadQueue::Post(epoch, [receiver, method, text] { Deliver(receiver, method, text); });
}

// --- descriptions ---------------------------------------------------------------------

std::string AndroidBridge::Describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(JavaNull) const { return "null"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(float v) const { return Number(v) + "f"; }
        std::string operator()(double v) const { return Number(v); }
        std::string operator()(const std::string& v) const { return Quoted(v); }
        std::string operator()(const JavaStringMap& m) const {
            std::string out = "{";
            for (size_t i = 0; i < m.pairs.size(); ++i) {
                if (i) out += ", ";
                out += m.pairs[i].first + "=" + m.pairs[i].second;
            }
            return out + "}";
        }
        std::string operator()(const JavaObjectRef& r) const { return r.className + "#" + std::to_string(r.id); }
        std::string operator()(const JavaSecret& s) const { return "<text " + std::to_string(s.text.size()) + " bytes>"; }
    };
    return std::visit(Visitor{}, value);
}

std::string AndroidBridge::Describe(const AndroidCall& call) {
    std::string out = call.className + "." + call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) out += ", ";
        out += Describe(call.args[i]);
    }
    return out + ")";
}

}  // namespace engine
