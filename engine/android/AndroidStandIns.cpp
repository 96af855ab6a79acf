#include "engine/android/AndroidStandIns.h"

#include <cstdio>

#include "engine/core/random/Random.h"

namespace engine {

namespace {

AndroidJavaException NoSuchMethod(const AndroidCall& call) {
    return AndroidJavaException("java.lang.NoSuchMethodError: " + call.className + "." + call.method + " with " +
                                std::to_string(call.args.size()) + " arguments");
}

AndroidJavaException IllegalArgument(const AndroidCall& call, size_t index, const char* wanted) {
    return AndroidJavaException("java.lang.IllegalArgumentException: " + call.className + "." + call.method +
                                " argument " + std::to_string(index) + " must be " + wanted);
}

void RequireCount(const AndroidCall& call, size_t count) {
    if (call.args.size() != count) throw NoSuchMethod(call);
}

std::string Text(const AndroidCall& call, size_t index) {
    if (auto text = JavaTextArg(call.args.at(index))) return *text;
    if (std::holds_alternative<JavaNull>(call.args.at(index))) return std::string();
    throw IllegalArgument(call, index, "a String");
}

int32_t Int(const AndroidCall& call, size_t index) {
    if (const auto* i = std::get_if<int32_t>(&call.args.at(index))) return *i;
    throw IllegalArgument(call, index, "an int");
}

void RequireActivity(const AndroidCall& call, size_t index) {
    if (!std::holds_alternative<JavaObjectRef>(call.args.at(index)))
        throw AndroidJavaException("java.lang.NullPointerException: " + call.className + "." + call.method +
                                   " needs an activity");
}

template <class T, class... Args>
std::shared_ptr<T> InstallOn(std::initializer_list<const char*> classNames, Args&&... args) {
    std::shared_ptr<T> standIn(new T(std::forward<Args>(args)...));
    for (const char* name : classNames) AndroidBridge::Install(name, standIn);
    return standIn;
}

}  // namespace

// --- Flurry ------------------------------------------------------------------

std::shared_ptr<FlurryAgentStandIn> FlurryAgentStandIn::Install() {
    return InstallOn<FlurryAgentStandIn>({ClassName});
}

JavaValue FlurryAgentStandIn::OnCall(const AndroidCall& call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.method == "init") {
        RequireCount(call, 2);
        RequireActivity(call, 0);
        if (Text(call, 1).empty()) throw IllegalArgument(call, 1, "a non-empty API key");
        m_Inited = true;
        return JavaNull{};
    }
    if (call.method == "onStartSession" || call.method == "onEndSession") {
        RequireCount(call, 1);
        if (!m_Inited) return JavaNull{};
        const bool start = call.method == "onStartSession";
        if (start && !m_Session) ++m_Sessions;
        m_Session = start;
        return JavaNull{};
    }
    if (call.method == "logEvent") {
        if (call.args.size() != 1 && call.args.size() != 3) throw NoSuchMethod(call);
        Event event{Text(call, 0), {}};
        if (call.args.size() == 3) {
            const auto* map = std::get_if<JavaStringMap>(&call.args[1]);
            if (map == nullptr) throw IllegalArgument(call, 1, "a Map");
            event.parameters = map->pairs;
        }
        if (!m_Inited) {
            ++m_Refused;
            return std::string(Failed);
        }
        m_Events.push_back(std::move(event));
        return std::string(Recorded);
    }
    throw NoSuchMethod(call);
}

bool FlurryAgentStandIn::inited() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Inited;
}
bool FlurryAgentStandIn::sessionActive() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Session;
}
int FlurryAgentStandIn::sessionsStarted() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Sessions;
}
std::vector<FlurryAgentStandIn::Event> FlurryAgentStandIn::events() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Events;
}
int FlurryAgentStandIn::refusedEvents() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Refused;
}

// --- Trak ----------------------------------------------------------------------

std::shared_ptr<TrakStandIn> TrakStandIn::Install() { return InstallOn<TrakStandIn>({ClassName}); }

JavaValue TrakStandIn::OnCall(const AndroidCall& call) {
    // The integer flows and their argument counts; customEventFlow takes four texts.
    static const std::pair<const char*, size_t> integerFlows[] = {
        {"moneyflow", 7}, {"itemflow", 6}, {"roundflow", 7}, {"playerExpFlow", 5}};
    std::string line = call.method + " ";
    if (call.method == "customEventFlow") {
        RequireCount(call, 4);
        for (size_t i = 0; i < 4; ++i) line += (i ? "," : "") + Text(call, i);
    } else {
        bool known = false;
        for (const auto& [name, count] : integerFlows) {
            if (call.method != name) continue;
            known = true;
            RequireCount(call, count);
            // moneyflow ends with its extra text; every other argument is an int.
            const size_t ints = call.method == "moneyflow" ? count - 1 : count;
            for (size_t i = 0; i < ints; ++i) line += (i ? "," : "") + std::to_string(Int(call, i));
            if (ints < count) line += "," + Text(call, count - 1);
        }
        if (!known) throw NoSuchMethod(call);
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Flows.push_back(std::move(line));
    return JavaNull{};
}

std::vector<std::string> TrakStandIn::flows() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Flows;
}

// --- TalkingData ------------------------------------------------------------------

std::shared_ptr<TalkingDataStandIn> TalkingDataStandIn::Install(std::string deviceId) {
    return InstallOn<TalkingDataStandIn>({AnalyticsClassName, AccountClassName, CurrencyClassName},
                                         std::move(deviceId));
}

JavaValue TalkingDataStandIn::OnCall(const AndroidCall& call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.className == AnalyticsClassName) {
        if (call.method == "onStart") {
            RequireCount(call, 3);
            RequireActivity(call, 0);
            m_AppId = Text(call, 1);
            m_Channel = Text(call, 2);
            if (m_AppId.empty()) throw IllegalArgument(call, 1, "an application id");
            m_Started = true;
            return JavaNull{};
        }
        if (call.method == "getDeviceId") {
            RequireCount(call, 1);
            RequireActivity(call, 0);
            return m_DeviceId;
        }
        if (call.method == "onEnd") {
            RequireCount(call, 1);
            m_Started = false;
            return JavaNull{};
        }
    } else if (call.className == AccountClassName && call.method == "setAccount") {
        RequireCount(call, 1);
        m_Account = Text(call, 0);
        return AndroidBridge::NewObject(AccountClassName);
    } else if (call.className == CurrencyClassName) {
        if (call.method == "onChargeRequest") {
            RequireCount(call, 6);
            m_Requested.insert(Text(call, 0));
            return JavaNull{};
        }
        if (call.method == "onChargeSuccess") {
            RequireCount(call, 1);
            const std::string order = Text(call, 0);
            if (m_Requested.erase(order) == 0)
                ++m_Refused;
            else
                m_Paid.push_back(order);
            return JavaNull{};
        }
    }
    throw NoSuchMethod(call);
}

bool TalkingDataStandIn::started() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Started;
}
std::string TalkingDataStandIn::appId() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AppId;
}
std::string TalkingDataStandIn::channel() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Channel;
}
std::string TalkingDataStandIn::account() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Account;
}
std::vector<std::string> TalkingDataStandIn::paidOrders() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Paid;
}
int TalkingDataStandIn::refusedSuccesses() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Refused;
}

// --- device id -------------------------------------------------------------------------

std::shared_ptr<DeviceIdStandIn> DeviceIdStandIn::Install() { return InstallOn<DeviceIdStandIn>({ClassName}); }

JavaValue DeviceIdStandIn::OnCall(const AndroidCall& call) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.target.id == 0) {
        if (call.method != "instance") throw NoSuchMethod(call);
        RequireCount(call, 0);
        ++m_Fetches;
        if (m_Object.id == 0) m_Object = AndroidBridge::NewObject(ClassName);
        return m_Object;
    }
    if (call.method == "init") {
        RequireCount(call, 1);
        Int(call, 0);
        m_Inited = true;
        return JavaNull{};
    }
    if (call.method == "getDeviceId") {
        RequireCount(call, 0);
        if (m_DeviceId.empty()) {
            char digits[16];
            const int high = Random::Range(0, 1 << 24), low = Random::Range(0, 1 << 24);
            std::snprintf(digits, sizeof digits, "%06x%06x", high, low);
            m_DeviceId = std::string("devid-") + digits;
        }
        return m_DeviceId;
    }
    throw NoSuchMethod(call);
}

int DeviceIdStandIn::instanceFetches() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Fetches;
}
bool DeviceIdStandIn::inited() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Inited;
}

// --- clipboard ----------------------------------------------------------------------------

std::shared_ptr<ClipboardStandIn> ClipboardStandIn::Install() { return InstallOn<ClipboardStandIn>({ClassName}); }

JavaValue ClipboardStandIn::OnCall(const AndroidCall& call) {
    if (call.method == JavaConstructor) {
        RequireCount(call, 0);
        return JavaNull{};
    }
    if (call.target.id == 0 || (call.method != "copyTextToClipboard" && call.method != "getTextFromClipboard"))
        throw NoSuchMethod(call);
    if (!AndroidBridge::IsUiThread())
        throw AndroidJavaException("android.view.ViewRootImpl$CalledFromWrongThreadException: " + call.method +
                                   " called off the UI thread");
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (call.method == "copyTextToClipboard") {
        RequireCount(call, 2);
        RequireActivity(call, 0);
        m_Text = Text(call, 1);
        ++m_Copies;
        return true;
    }
    RequireCount(call, 1);
    RequireActivity(call, 0);
    return m_Text;
}

std::string ClipboardStandIn::text() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Text;
}
int ClipboardStandIn::copies() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Copies;
}

// --- installed apps --------------------------------------------------------------------------

std::shared_ptr<AppInstalledStandIn> AppInstalledStandIn::Install(std::set<std::string> packages) {
    return InstallOn<AppInstalledStandIn>({ClassName}, std::move(packages));
}

JavaValue AppInstalledStandIn::OnCall(const AndroidCall& call) {
    if (call.method != "isAppInstalled" || call.target.id != 0) throw NoSuchMethod(call);
    RequireCount(call, 2);
    RequireActivity(call, 0);
    const std::string package = Text(call, 1);
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Packages.count(package) != 0;
}

void AppInstalledStandIn::Add(const std::string& package) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Packages.insert(package);
}

}  // namespace engine
