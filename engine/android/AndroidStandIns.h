#pragma once
// Stand-ins for the device's SDKs and plug-ins, installed on the bridge
// (AndroidBridge::Install) so that the game's calls do real work without a
// device: the Flurry agent, the publisher's log class, the TalkingData
// client, the device-id generator, the clipboard tools, the installed-app
// check, the publisher SDK and its two advert plug-ins. Each keeps the state its Java class would, answers as the class
// does, and can be read back by tests and the runner; scripted answers and
// failures on the bridge still come first. All are thread-safe.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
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
// on the first request (asked first off the main thread, where Random may
// not be used, or while no Application lives: from a generator of a fixed
// seed).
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

// com.vantorworks.kilnpavikovrin.KilnPavikPlugin, the publisher SDK:
// static "instance" answers the one SDK object (counted); "init"(receiver,
// int) keeps the receiver and answers OnInitOK there, then OnUserLogin with
// the scripted user id (none when it is empty); the value methods answer
// their scripted values (null when none); every view or check method
// answers its callback (CallbackOf) with its scripted answer, by default
// the text "1" at the next frame. A scripted answer may name another
// callback, wait more frames or stay silent. Nothing is sent before "init"
// named a receiver.
class PavikSdkStandIn final : public AndroidStandIn {
public:
    static constexpr const char* ClassName = "com.vantorworks.kilnpavikovrin.KilnPavikPlugin";

    struct Answer {
        std::string callback;  // the callback sent; empty: the method's own
        std::string text = "1";
        int delayFrames = 0;   // frames waited beyond the next one
        bool silent = false;   // no callback at all
    };

    static std::shared_ptr<PavikSdkStandIn> Install();
    JavaValue OnCall(const AndroidCall& call) override;

    // The callback a method answers with, or "" for a method without one.
    static std::string CallbackOf(std::string_view method);

    // --- the script -----------------------------------------------------------
    void SetAnswer(const std::string& method, Answer answer);
    // What getChannelId, getSimCardType, getIsRealNameAuth, isSupportChannel
    // or getVersionCode answers.
    void SetValue(const std::string& method, JavaValue value);
    void SetUserId(std::string userId);
    // "instance" throws AndroidJavaException with `message`; empty ends it.
    void FailInstance(std::string message);
    // A callback the SDK sends by itself (a limit notice), to the receiver
    // "init" named, after the next frame and `delayFrames` more.
    void Notify(const std::string& callback, const std::string& text, int delayFrames = 0);

    int instanceFetches() const;
    int inits() const;
    std::string receiver() const;  // what "init" named; "" before

private:
    void Send(const std::string& callback, const std::string& text, int delayFrames);

    mutable std::mutex m_Mutex;
    JavaObjectRef m_Object;
    int m_Fetches = 0;
    int m_Inits = 0;
    std::string m_Receiver;
    std::string m_UserId = "100001";
    std::string m_InstanceFailure;
    std::map<std::string, Answer> m_Answers;     // by method
    std::map<std::string, JavaValue> m_Values;  // by method
};

// The two advert plug-ins share their start and their journal: static
// "instance" answers the one plug-in object (counted); "init"(key,
// receiver, int) keeps the receiver and, at the next frame, answers there
// the start callback of the plug-in; callbacks go to that receiver only,
// never before "init" named one. Every call is journaled as its method and
// its placement or flag (the key never); a wrong argument count or kind
// throws as Java does.
class AdvertPluginStandIn : public AndroidStandIn {
public:
    JavaValue OnCall(const AndroidCall& call) final;

    int instanceFetches() const;
    std::string receiver() const;               // what "init" named; "" before
    std::vector<std::string> journal() const;   // "method" or "method arg", in order

protected:
    AdvertPluginStandIn(const char* className, const char* initCallback)
        : m_ClassName(className), m_InitCallback(initCallback) {}
    // A call on the plug-in object other than "init"; `lock` holds the mutex
    // and may be released before sending.
    virtual JavaValue OnMethod(const AndroidCall& call, std::unique_lock<std::mutex>& lock) = 0;
    // Sends `callback`(text) to the receiver after the next frame and `frames` more.
    void Send(const std::string& callback, const std::string& text, int frames = 0);
    void Journal(const std::string& line) { m_Journal.push_back(line); }

    mutable std::mutex m_Mutex;

private:
    const char* m_ClassName;
    const char* m_InitCallback;
    JavaObjectRef m_Object;
    int m_Fetches = 0;
    std::string m_Receiver;
    std::vector<std::string> m_Journal;
};

// com.vantorworks.kilnpaviktarvo.KilnPavikTarvoPlugin, the promotion
// adverts: "init" answers OnInit; "preloadPromotionAd"(id, bool) loads the
// placement and answers OnPromotionAdOk(id), or OnPromotionAdFailed(id)
// for a placement scripted to fail; "showCachedPromotionAd"(id) shows a
// loaded placement (counted; an unloaded one shows nothing);
// "activatePromotionAd"(id), "onApplicationPause"(bool) and "onDestroy"
// are journaled only.
class TarvoPromotionStandIn final : public AdvertPluginStandIn {
public:
    static constexpr const char* ClassName = "com.vantorworks.kilnpaviktarvo.KilnPavikTarvoPlugin";

    static std::shared_ptr<TarvoPromotionStandIn> Install();
    void FailPreload(const std::string& placement);
    int shown(const std::string& placement) const;

    TarvoPromotionStandIn() : AdvertPluginStandIn(ClassName, "OnInit") {}

private:
    JavaValue OnMethod(const AndroidCall& call, std::unique_lock<std::mutex>& lock) override;
    std::set<std::string> m_Loaded, m_Failing;
    std::map<std::string, int> m_Shown;
};

// com.vantorworks.kilnpavik.KilnPavikMobPlugin, full-screen adverts and
// rewarded videos: "init" answers OnVideoAdControlInitOK;
// "initVideoBlockIds"(ids joined by ";") registers the video placements;
// "isVideoBlockIdReady"(id) is true for a registered placement unless
// scripted not ready; "showVideo"(id) of a ready placement answers
// onVideoStarted, onVideoReward and onVideoAdClose (each with the id), or
// onVideoStarted and onVideoPlayFailed when scripted to fail, and of
// another placement onVideoPlayFailed; "showAd"(id) shows a full-screen
// advert (counted); "onApplicationPause"(bool) is journaled only.
class TarvoMobStandIn final : public AdvertPluginStandIn {
public:
    static constexpr const char* ClassName = "com.vantorworks.kilnpavik.KilnPavikMobPlugin";

    static std::shared_ptr<TarvoMobStandIn> Install();
    void SetReady(const std::string& placement, bool ready);
    void FailVideo(const std::string& placement, bool fail = true);
    std::vector<std::string> videoBlockIds() const;  // as registered, in order
    int adsShown(const std::string& placement) const;
    int videosRewarded(const std::string& placement) const;

    TarvoMobStandIn() : AdvertPluginStandIn(ClassName, "OnVideoAdControlInitOK") {}

private:
    JavaValue OnMethod(const AndroidCall& call, std::unique_lock<std::mutex>& lock) override;
    bool Ready(const std::string& placement) const;
    std::vector<std::string> m_Blocks;
    std::set<std::string> m_NotReady, m_Failing;
    std::map<std::string, int> m_Ads, m_Rewarded;
};

}  // namespace engine
