#include "engine/android/AndroidJava.h"

#include <charconv>
#include <map>

#include "engine/core/app/Static.h"
#include "engine/core/time/Time.h"

namespace engine {

namespace {

struct Script {
    bool hasReturn = false;  // a return value was set
    JavaValue value;         // what the call answers
    std::string failure;     // non-empty: the call throws this
};

using ScriptKey = std::pair<std::string, std::string>;  // class, method

Static<std::vector<AndroidCall>> s_Calls;                        // this Application's calls, in order
Static<std::map<ScriptKey, Script, std::less<>>> s_Script;       // scripted answers by class and method
Static<int32_t> s_NextObjectId{1};                               // next handle id
Static<JavaObjectRef> s_Activity;                                // the activity handle once made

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

}  // namespace

JavaValue AndroidJavaClass::CallStatic(std::string_view method, std::vector<JavaValue> args) const {
    return AndroidBridge::Record(AndroidCall{m_ClassName, std::string(method), std::string(), std::move(args), 0});
}

JavaValue AndroidJavaClass::CallStaticSig(std::string_view method, std::string_view signature,
                                          std::vector<JavaValue> args) const {
    return AndroidBridge::Record(
        AndroidCall{m_ClassName, std::string(method), std::string(signature), std::move(args), 0});
}

const std::vector<AndroidCall>& AndroidBridge::Calls() { return *s_Calls; }

std::vector<AndroidCall> AndroidBridge::CallsOf(std::string_view className) {
    std::vector<AndroidCall> out;
    for (const AndroidCall& call : *s_Calls)
        if (call.className == className) out.push_back(call);
    return out;
}

void AndroidBridge::Clear() { s_Calls->clear(); }

void AndroidBridge::SetReturn(std::string_view className, std::string_view method, JavaValue value) {
    Script& script = (*s_Script)[ScriptKey(className, method)];
    script.hasReturn = true;
    script.value = std::move(value);
}

void AndroidBridge::SetFailure(std::string_view className, std::string_view method, std::string message) {
    (*s_Script)[ScriptKey(className, method)].failure = std::move(message);
}

JavaObjectRef AndroidBridge::CurrentActivity() {
    if (s_Activity->id == 0) *s_Activity = NewObject("android.app.Activity");
    return *s_Activity;
}

JavaObjectRef AndroidBridge::NewObject(std::string_view className) {
    return JavaObjectRef{std::string(className), (*s_NextObjectId)++};
}

JavaValue AndroidBridge::Record(AndroidCall call) {
    call.frame = Time::frameCount();
    const ScriptKey key(call.className, call.method);
    s_Calls->push_back(std::move(call));
    const auto it = s_Script->find(key);
    if (it == s_Script->end()) return JavaNull{};
    if (!it->second.failure.empty()) throw AndroidJavaException(it->second.failure);
    return it->second.hasReturn ? it->second.value : JavaValue(JavaNull{});
}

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
