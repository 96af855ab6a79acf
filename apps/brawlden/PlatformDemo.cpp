#include "PlatformDemo.h"

#include <string>

#include "backend/platform/ClipboardManager.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/CheckAppInstalledPlugIn.h"
#include "profile/services/DeviceIdPlugin.h"
#include "profile/services/FlurryPluginAndroid.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/PavikTrakPlugin.h"
#include "profile/services/TalkingDataPlugin.h"
#include "profile/services/TrakPluginHelper.h"
#include "ui/popups/ToastMessagePanel.h"

BD_REGISTER_TYPE(PlatformDemo)

void PlatformDemo::Reflect(engine::TypeBuilder<PlatformDemo>& type) {
    type.Base<engine::Component>().Field("m_Hub", &PlatformDemo::m_Hub);
}

namespace {

constexpr const char* kCopied = "Hello Kiln!";
constexpr int kPatienceFrames = 600;  // the toast shows within this many frames

void Say(const std::string& line) { engine::Log::Info(line); }

// "journal: <class> <method> <first argument> <map>" of the class's last call.
void SayLastCall(const char* className, bool withFirstArgument) {
    const auto calls = engine::AndroidBridge::CallsOf(className);
    if (calls.empty()) {
        Say(std::string("journal: nothing from ") + className);
        return;
    }
    const engine::AndroidCall& call = calls.back();
    std::string line = "journal: " + call.className + " " + call.method;
    if (withFirstArgument && !call.args.empty()) {
        // Event ids are plain texts; secrets would show only their length.
        const auto text = engine::JavaTextArg(call.args[0]);
        line += " " + (std::holds_alternative<std::string>(call.args[0]) ? text.value_or("")
                                                                         : engine::AndroidBridge::Describe(call.args[0]));
        for (size_t i = 1; i < call.args.size(); ++i)
            if (std::holds_alternative<engine::JavaStringMap>(call.args[i]))
                line += " " + engine::AndroidBridge::Describe(call.args[i]);
    }
    Say(line);
}

}  // namespace

void PlatformDemo::OnStarted() { StartRoutine(Play()); }

engine::Routine PlatformDemo::Play() {
    // The device id: asked twice, the plug-in object is fetched once.
    auto generator = std::dynamic_pointer_cast<engine::DeviceIdStandIn>(
        engine::AndroidBridge::InstalledStandIn(engine::DeviceIdStandIn::ClassName));
    const std::string id = DeviceIdPlugin::getDeviceId();
    const bool same = DeviceIdPlugin::getDeviceId() == id && id != "nil";
    Say(generator && generator->instanceFetches() == 1 && same ? "device id: fetched once" : "device id: fetched again");

    // The clipboard: the copy runs on the UI thread, its toast on this one.
    auto clipboard = std::dynamic_pointer_cast<engine::ClipboardStandIn>(
        engine::AndroidBridge::InstalledStandIn(engine::ClipboardStandIn::ClassName));
    ClipboardManager::CopyToClipboard(kCopied);
    // Frames take no real time here: wait out the UI thread's queue (its
    // tasks run in posting order, the copy first), so every run prints the
    // same lines however busy the machine is.
    engine::AndroidBridge::RunOnUiThreadAndWait([] {});
    Say(clipboard && clipboard->copies() > 0 ? "clipboard: copied" : "clipboard: not copied");
    PopupPanel* hub = m_Hub.Get();
    ToastMessagePanel* toast = hub ? hub->GetToastMessagePanel() : nullptr;
    for (int i = 0; i < kPatienceFrames && !(toast && toast->IsDisplay()); ++i) co_yield nullptr;
    Say(toast && toast->IsDisplay() ? "popup: Toast shown" : "popup: no toast");
    Say("clipboard: read back " + std::to_string(ClipboardManager::ReadFromClipboard().size()) + " bytes");

    // The installed-app check against the device's package list.
    if (auto apps = std::dynamic_pointer_cast<engine::AppInstalledStandIn>(
            engine::AndroidBridge::InstalledStandIn(engine::AppInstalledStandIn::ClassName)))
        apps->Add("com.example.present");
    for (const char* package : {"com.example.present", "com.example.absent"})
        Say(std::string("installed: ") + package + (CheckAppInstalledPlugIn::IsAppInstalled(package) ? " true" : " false"));

    // One report through each analytics front.
    FlurryPluginHelper::Init(GameConfig::GetBuildSetting("flurry_api_key_default"));
    FlurryPluginHelper::StartSession();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::AddResourceData, FlurryEventParaEnum::AddCash, "100");
    SayLastCall(FlurryPluginAndroid::AgentClassName, true);
    TrakPluginHelper::customEventFlow("ButtonClick", "PlatformDemo", "", std::nullopt);
    SayLastCall(PavikTrakPlugin::TrakClassName, true);
    TalkingDataPlugin::startSession("PAVIK_DEFAULT", 2, GameConfig::TALKING_GAME_APPID);
    TalkingDataPlugin::buyItemMall(2, "11", 6, 0, "NA");
    SayLastCall(TalkingDataPlugin::CurrencyClassName, false);
}
