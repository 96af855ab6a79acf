#pragma once
// Stand-ins for the device's SDKs and plug-ins, installed on the bridge
// (AndroidBridge::Install) so that the game's calls do real work without a
// device: the Flurry agent, the publisher's log class, the TalkingData
// client, the device-id generator, the clipboard tools and the installed-app
// check. Each keeps the state its Java class would, answers as the class
// does, and can be read back by tests and the runner; scripted answers and
// failures on the bridge still come first. All are thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/AndroidJava.h"

namespace engine {

// com.flurry.android.FlurryAgent (static calls). `init` needs an activity
// and a non-empty key; sessions and events count only once it succeeded;
// `logEvent` answers the record status as a text.
class FlurryAgentStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.flurry.android.FlurryAgent";
    static constexpr const char* Recorded = "kFlurryEventRecorded";
    static constexpr const char* Failed = "kFlurryEventFailed";

    struct Event {
        std::string id;
        std::vector<std::pair<std::string, std::string>> parameters;  // in the map's order
    };

    static std::shared_ptr<FlurryAgentStandIn> Install();
    JavaValue OnCall(const AndroidCall& call) override;

    bool inited() const;
    bool sessionActive() const;
    int sessionsStarted() const;
    std::vector<Event> events() const;  // accepted events, in order
    int refusedEvents() const;          // events sent before init

private:
    mutable std::mutex m_Mutex;
    bool m_Inited = false;
    bool m_Session = false;
    int m_Sessions = 0;
    int m_Refused = 0;
    std::vector<Event> m_Events;
};

// com.vantorworks.kilnpaviktrak.KilnPavikTrak (static calls): keeps each
// flow as "method a,b,c" after checking its argument count and kinds.
class TrakStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.vantorworks.kilnpaviktrak.KilnPavikTrak";

    static std::shared_ptr<TrakStandIn> Install();
    JavaValue OnCall(const AndroidCall& call) override;
    std::vector<std::string> flows() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Flows;
};

// The TalkingData client: com.tendcloud.tenddata.TalkingDataGA (onStart
// with activity, application id and channel; getDeviceId; onEnd),
// TDGAAccount (setAccount answers an account object) and
// TDGAVirtualCurrency (a charge request, then its success by order id; a
// success for an order never requested is refused).
class TalkingDataStandIn final : public AndroidStandIn {
public:
    static constexpr const char* AnalyticsClassName = "com.tendcloud.tenddata.TalkingDataGA";
    static constexpr const char* AccountClassName = "com.tendcloud.tenddata.TDGAAccount";
    static constexpr const char* CurrencyClassName = "com.tendcloud.tenddata.TDGAVirtualCurrency";

    // Installed on all three classes; `deviceId` is what getDeviceId answers.
    static std::shared_ptr<TalkingDataStandIn> Install(std::string deviceId = "td-device-0001");
    JavaValue OnCall(const AndroidCall& call) override;

    bool started() const;  // between onStart and onEnd
    std::string appId() const;
    std::string channel() const;
    std::string account() const;
    std::vector<std::string> paidOrders() const;  // order ids whose success was reported, in order
    int refusedSuccesses() const;

    explicit TalkingDataStandIn(std::string deviceId) : m_DeviceId(std::move(deviceId)) {}

private:
    mutable std::mutex m_Mutex;
    std::string m_DeviceId;
    bool m_Started = false;
    std::string m_AppId, m_Channel, m_Account;
    std::set<std::string> m_Requested;
    std::vector<std::string> m_Paid;
    int m_Refused = 0;
};

// com.vantorworks.kilndeviceidplugin.DeviceIdGenerator: static "instance"
// answers the one generator object (counted); "init" takes 0; "getDeviceId"
// answers "devid-" and 12 hex digits, made once per run from engine::Random
// on the first request.
class DeviceIdStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.vantorworks.kilndeviceidplugin.DeviceIdGenerator";

    static std::shared_ptr<DeviceIdStandIn> Install();
    JavaValue OnCall(const AndroidCall& call) override;
    int instanceFetches() const;
    bool inited() const;

private:
    mutable std::mutex m_Mutex;
    JavaObjectRef m_Object;
    int m_Fetches = 0;
    bool m_Inited = false;
    std::string m_DeviceId;
};

// com.plugin.clipboardtools.ClipboardTools (objects made with no
// arguments): copyTextToClipboard(activity, text) and
// getTextFromClipboard(activity) keep one text for the device; both need
// an activity and refuse any thread but the UI thread, as the platform does.
class ClipboardStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.plugin.clipboardtools.ClipboardTools";

    static std::shared_ptr<ClipboardStandIn> Install();
    JavaValue OnCall(const AndroidCall& call) override;
    std::string text() const;
    int copies() const;

private:
    mutable std::mutex m_Mutex;
    std::string m_Text;
    int m_Copies = 0;
};

// com.nembo.CheckAppInstalledClass.CheckAppInstalledClass: static
// isAppInstalled(activity, package) answers whether the package is in its set.
class AppInstalledStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.nembo.CheckAppInstalledClass.CheckAppInstalledClass";

    static std::shared_ptr<AppInstalledStandIn> Install(std::set<std::string> packages = {});
    JavaValue OnCall(const AndroidCall& call) override;
    void Add(const std::string& package);

    explicit AppInstalledStandIn(std::set<std::string> packages) : m_Packages(std::move(packages)) {}

private:
    mutable std::mutex m_Mutex;
    std::set<std::string> m_Packages;
};

}  // namespace engine
