#include "PublisherDemo.h"

#include <cstddef>

#include "backend/popups/PopupRealNameNevigate.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PluginManager.h"

BD_REGISTER_TYPE(PublisherDemo)

void PublisherDemo::Reflect(engine::TypeBuilder<PublisherDemo>& type) {
    type.Base<engine::Component>().Field("m_Hub", &PublisherDemo::m_Hub);
}

namespace {

using M = PavikPluginMsgManager;
// The limit applies to each wait separately and counts frames, not seconds. A wait that runs out
// doesn't stop Play, except the first one, for the init.
constexpr int kPatienceFrames = 600;  // each answer arrives within this many frames

// Two activities, the second with two tiers of two props.
constexpr const char* kActivityList = R"({"result":{"data":[
 {"id":"101","type":"login","start_time":"2026-12-01","end_time":"2026-12-31","prize_list":[
  {"pz_type":"1","pz_url":"http:\\/\\/img.example\\/gift.png","pz_identity":"G1","game_prop_list":[
   {"pp_num":1,"pp_identity":"item|301|2|5"}]}]},
 {"id":102,"type":"pay","start_time":"2026-12-01","end_time":"2027-01-15","prize_list":[
  {"pz_type":2,"pz_url":"http:\\/\\/img.example\\/\\u0063ash.png","pz_identity":"C1","game_prop_list":[
   {"pp_num":1,"pp_identity":"cash|0|0|100"},{"pp_num":2,"pp_identity":"char|12|3|1"}]},
  {"pz_type":3,"pz_url":"","pz_identity":"C2","game_prop_list":[]}]}]}})";

void Say(const std::string& line) { engine::Log::Info(line); }

std::shared_ptr<engine::PavikSdkStandIn> Sdk() {
    return std::dynamic_pointer_cast<engine::PavikSdkStandIn>(
        engine::AndroidBridge::InstalledStandIn(engine::PavikSdkStandIn::ClassName));
}

}  // namespace

void PublisherDemo::OnCreated() {
    // The device's SDK as this demo wants it, before the receiver starts it.
    if (auto sdk = Sdk()) {
        sdk->SetValue("getChannelId", std::string("CH0042"));
        sdk->SetValue("getSimCardType", int32_t{3});
        sdk->SetUserId("pk7781");
        sdk->SetAnswer("getActivityList", {"", kActivityList, 0, false});
        sdk->SetAnswer("getAccount", {"", "pk7781|13800001111|0|2", 1, false});
    }
    // Subscribing here, before OnStarted starts Play, means the handlers are in place before the
    // first wait.
    M::onActivityListEvent->Add(M::OnActivityListDelegate::Handler(this, &PublisherDemo::OnActivityList));
    M::OnGetAccountEvent->Add(M::OnGetAccountDelegate::Handler(this, &PublisherDemo::OnAccount));
}

void PublisherDemo::OnDestroyed() {
    M::onActivityListEvent->Remove(M::OnActivityListDelegate::Handler(this, &PublisherDemo::OnActivityList));
    M::OnGetAccountEvent->Remove(M::OnGetAccountDelegate::Handler(this, &PublisherDemo::OnAccount));
}

void PublisherDemo::OnStarted() {
    StartRoutine(Play());
    StartRoutine(ReportChannelEvents());
}

void PublisherDemo::OnActivityList(const M::ActivityListPtr& list) {
    m_ListArrived = true;
    // A null list gives -1 while an empty one gives 0, so Play can log "none" apart from "0
    // activities".
    m_Activities = list ? static_cast<int>(list->size()) : -1;
}

void PublisherDemo::OnAccount(const std::string&, const std::string& phone, int32_t isAuth, const std::string& bindType) {
    // The phone number is reduced to whether there is one. The text is never empty, which Play
    // relies on: it takes an empty m_Account to mean that no answer has come.
    m_Account = std::string(phone.empty() ? "no phone" : "phone bound") + ", auth " + std::to_string(isAuth) + ", bind " +
                bindType;
}

// Each stage yields one frame at a time until its condition holds or the limit is reached, then
// logs a line either way. That keeps the order of the lines fixed even if answers arrive early.
engine::Routine PublisherDemo::Play() {
    for (int i = 0; i < kPatienceFrames && !M::isInitOK(); ++i) co_yield nullptr;
    if (!M::isInitOK()) {
        Say("sdk: no init");
        co_return;
    }
    Say("sdk: init ok");
    Say("sdk: channel " + GameConfig::GetChannelId());
    for (int i = 0; i < kPatienceFrames && !M::LoginUserId(); ++i) co_yield nullptr;
    // The id is wrapped as a JavaSecret and passed through Describe, so the raw value isn't put
    // into the line.
    Say("sdk: login " + (M::LoginUserId() ? engine::AndroidBridge::Describe(engine::JavaSecret{*M::LoginUserId()})
                                          : std::string("none")));
    for (int i = 0; i < kPatienceFrames && !m_ListArrived; ++i) co_yield nullptr;
    // A negative count covers both a null list and a wait that ran out, since the field starts at
    // -1.
    Say(m_Activities < 0 ? std::string("sdk: activity list none")
                         : "sdk: activity list " + std::to_string(m_Activities) + " activities");

    // The account is asked for only after the wait for the activity list has ended.
    PavikPlugin::getAccount();
    for (int i = 0; i < kPatienceFrames && m_Account.empty(); ++i) co_yield nullptr;
    Say("sdk: account " + (m_Account.empty() ? std::string("none") : m_Account));

    // The SDK's own notice: minors' curfew, with its status text.
    if (auto sdk = Sdk()) sdk->Notify("OnMinorsCurfewLimit", "0");
    PluginManager* manager = PluginManager::Instance();
    // The notice reaches the manager as stored state, so this polls the status. If it stays None,
    // the line below prints that name.
    for (int i = 0; i < kPatienceFrames && manager->GetPavikRealnameStatus() == PavikRealNameStatus::None; ++i)
        co_yield nullptr;
    Say("limit: " + engine::TypeOf<PavikRealNameStatus>()->EnumName(static_cast<int64_t>(manager->GetPavikRealnameStatus())) + " \"" + manager->GetPavikLimitStatus() + "\"");
    PopupPanel* hub = m_Hub.Get();
    ::PopupRealNameNevigate* notice = hub ? hub->GetRealNameNevigate() : nullptr;
    Say(notice && notice->IsDisplay() ? "popup: " + notice->gameObject()->GetName() : std::string("popup: none"));
}

engine::Routine PublisherDemo::ReportChannelEvents() {
    auto flurry = std::dynamic_pointer_cast<engine::FlurryAgentStandIn>(
        engine::AndroidBridge::InstalledStandIn(engine::FlurryAgentStandIn::ClassName));
    if (!flurry) co_return;
    // The yield sits in the loop's step, so the events present at the start are reported before
    // the first wait. The index is kept between frames: with 3 events seen and 5 now held, only
    // entries 3 and 4 are looked at.
    for (size_t seen = 0;; co_yield nullptr) {
        const auto events = flurry->events();
        for (; seen < events.size(); ++seen) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Skipped events still count as seen.
            if (events[seen].id.rfind("Channel", 0) != 0) continue;
            std::string line = "flurry: " + events[seen].id;
            for (const auto& [key, value] : events[seen].parameters) line += " " + key + "=" + value;
            Say(line);
        }
    }
}
