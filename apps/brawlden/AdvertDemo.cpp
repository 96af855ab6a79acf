/*
 * Plays a scripted run through one rewarded video, an account page and a limit notice, and logs
 * the outcome of each stage. OnStarted starts Play, a single coroutine that takes the stages in
 * order and yields frame by frame while it waits. Every wait has a bound, so an answer that fails
 * to come ends in an error line or a different report, not in a hang. Clicks are queued by object
 * path and take effect some frames later, which is why yields follow them. The reward callback and
 * Play meet in m_Rewarded.
 */
#include "AdvertDemo.h"

#include <cstdint>
#include <memory>

#include "backend/popups/PopupBindAccountPanel.h"
#include "backend/popups/PopupRealNameNevigate.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoAgent.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/services/advert/PavikNewTarvo.h"
#include "profile/services/pavik/PavikRealNameStatus.h"
#include "profile/services/pavik/PluginManager.h"
#include "ui/popups/ConfirmPanel.h"

BD_REGISTER_TYPE(AdvertDemo)

void AdvertDemo::Reflect(engine::TypeBuilder<AdvertDemo>& type) {
    type.Base<engine::Component>().Field("m_Hub", &AdvertDemo::m_Hub);
}

namespace {

using Place = MobBase::ShowPlace;
using Answer = engine::PavikSdkStandIn::Answer;
constexpr int kPatienceFrames = 600;  // each answer arrives within this many frames
constexpr int kClickFrames = 2;     // a queued click is processed within these frames
constexpr int32_t kPrizeItem = 4001;  // the item the video row's Extra grants

void Say(const std::string& line) { engine::Log::Info(line); }

std::shared_ptr<engine::PavikSdkStandIn> Sdk() {
    // The cast gives null when the installed object is of another type; Play tests for null before
    // it sets an answer.
    return std::dynamic_pointer_cast<engine::PavikSdkStandIn>(
        engine::AndroidBridge::InstalledStandIn(engine::PavikSdkStandIn::ClassName));
}

// Climbs from the object to the root and puts each name in front, so an Ok under Box under Hub
// gives "/Hub/Box/Ok". A null object gives an empty path.
std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = "/" + t->gameObject()->GetName() + path;
    return path;
}

// Today's displays of the place's server row, from the profile's day counts.
int ShownToday(const std::string& place) {
    const Inventory* inv = Inventory::mainInstance();
    const std::shared_ptr<NewTarvoData> row = NewTarvoAgent(place).NewTarvoData();
    if (!inv || !row) return 0;
    // An entry packs the row id above its low eight bits and the count within them. Row 5 shown 3
    // times is 5 * 256 + 3 = 1283: 1283 >> 8 gives 5 and 1283 & 0xFF gives 3. The id is cut to 24
    // bits, the room left above the count.
    for (const int32_t entry : inv->dailyNewTarvoFlagArray)
        if ((entry >> 8) == (row->Id & 0xFFFFFF)) return entry & 0xFF;
    return 0;
}

// The shown confirmation's button that is on (a one-button confirmation shows one).
const engine::GameObject* ShownButton(ConfirmPanel* confirm) {
    // A hidden popup gives null, so callers skip the click when there is nothing to dismiss.
    if (!confirm || !confirm->IsDisplay()) return nullptr;
    for (const auto& image : confirm->m_ButtonList)
        if (image && image->gameObject()->activeInHierarchy()) return image->gameObject();
    return nullptr;
}

}  // namespace

void AdvertDemo::OnStarted() { StartRoutine(Play()); }

// True means only that the click was queued, not that it was processed. Play ignores the result; a
// refused click is logged here and may show later as a wait that runs out.
bool AdvertDemo::Click(const std::string& path) {
    const engine::UIPressResult r = engine::UIDriver::QueueClick(path);
    if (!r.ok) engine::Log::Error("AdvertDemo: cannot click " + path + ": " + r.error);
    return r.ok;
}

engine::Routine AdvertDemo::Play() {
    PopupPanel* hub = m_Hub.Get();
    // The profile may appear after this component starts, so it is polled. At 60 frames a second
    // the bound of 600 frames is ten seconds.
    for (int i = 0; i < kPatienceFrames && !Inventory::mainInstance(); ++i) co_yield nullptr;
    Inventory* inv = Inventory::mainInstance();
    if (!hub || !inv) {
        engine::Log::Error("AdvertDemo: no hub or no profile");
        co_return;
    }
    // The front chooses with the switch off: the wrapper placed on its object.
    auto* wrapper = dynamic_cast<PavikNewTarvo*>(MobManager::Instance()->Mob());
    if (!wrapper) {
        engine::Log::Error("AdvertDemo: the advert front did not choose the scene's PavikNewTarvo");
        co_return;
    }
    // Goes on after Mob() has made its choice and before init() runs; moving it above the choice
    // would change the condition the front chooses under.
    GameConfig::EnablePavikMob = true;
    wrapper->init();
    const size_t partyLesson = static_cast<size_t>(Inventory::TutorLesson::PARTY_TUTOR);
    // The stored flags may be shorter than the lesson's index. Index 4, for example, needs five
    // entries; the added ones are 0 and those already there keep their values.
    if (inv->tutorFlags.size() <= partyLesson) inv->tutorFlags.resize(partyLesson + 1, 0);
    inv->tutorFlags[partyLesson] = 1;

    // --- the rewarded video --------------------------------------------------
    for (int i = 0; i < kPatienceFrames && !wrapper->canShowVideoAd(Place::StageVideoRevive); ++i) co_yield nullptr;
    // The loop ends on readiness or on the bound, so the condition is asked again to tell the two
    // apart.
    if (!wrapper->canShowVideoAd(Place::StageVideoRevive)) {
        engine::Log::Error("AdvertDemo: no video for StageVideoRevive");
        co_return;
    }
    Say("advert: video ready StageVideoRevive");
    // Both amounts are read before the video, so the callback can log the grant as a difference:
    // 500 before and 600 after logs 100.
    const int32_t cash = inv->cash;
    const int32_t items = inv->getItemQtyX(kPrizeItem);
    // The callback can run after this call has returned. It holds the two amounts by value, but
    // this, inv and hub are plain pointers that must still be valid then.
    wrapper->showVideoAd(Place::StageVideoRevive, [this, inv, hub, cash, items] {
        Say("advert: granted cash " + std::to_string(inv->cash - cash) + ", item " + std::to_string(kPrizeItem) + " x" +
            std::to_string(inv->getItemQtyX(kPrizeItem) - items) + " (" + PavikNewTarvo::REWARD_SOURCE + ")");
        ConfirmPanel* confirm = hub->GetConfirmPanel();
        // The title object m_GetTitle tells the reward popup from another use of the same
        // confirmation panel.
        const bool reward = confirm && confirm->IsDisplay() && confirm->m_GetTitle && confirm->m_GetTitle->activeSelf();
        Say(reward ? std::string("popup: reward") : std::string("popup: none"));
        Say("advert: reward callback");
        // Set last, so Play leaves its wait only after the report above is written.
        m_Rewarded = true;
    });
    for (int i = 0; i < kPatienceFrames && !m_Rewarded; ++i) co_yield nullptr;
    if (!m_Rewarded) {
        engine::Log::Error("AdvertDemo: the video gave no reward");
        co_return;
    }
    Say("advert: StageVideoRevive shown " + std::to_string(ShownToday("StageVideoRevive")) + " today");
    if (const engine::GameObject* ok = ShownButton(hub->GetConfirmPanel())) {
        Click(PathOf(ok));
        for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    }
    // Gives the confirmation time to close before the account page opens; once the bound is
    // reached the run goes on regardless.
    for (int i = 0; i < kPatienceFrames && hub->GetConfirmPanel()->IsDisplay(); ++i) co_yield nullptr;

    // --- the account page ----------------------------------------------------
    auto sdk = Sdk();
    if (!sdk) {
        engine::Log::Error("AdvertDemo: no publisher SDK");
        co_return;
    }
    // The answer is replaced as the bindings proceed: its second field is empty here and filled
    // before the phone's last step, and its final field turns from 0 to 2 before the WeChat click.
    // Each is set before the click that depends on it.
    sdk->SetAnswer("getAccount", Answer{"", "7||0|0"});
    hub->PopupBindAccount();
    PopupBase* popup = hub->GetBindAccountPanel();
    auto* page = popup ? popup->gameObject()->GetComponent<PopupBindAccountPanel>() : nullptr;
    // page is null whenever popup is, so testing it first keeps IsDisplay from being called on a
    // null popup.
    if (!page || !popup->IsDisplay()) {
        engine::Log::Error("AdvertDemo: the account page did not open");
        co_return;
    }
    Say("popup: " + std::string(popup->gameObject()->GetName()));
    // The button paths below are built on the opened page's own path, so they hold wherever the
    // hub places it in the scene.
    const std::string root = PathOf(popup->gameObject());
    using Panel = PopupBindAccountPanel::PanelType;
    // A panel counts as reached only when the response panel is off too, so the waits also cover
    // the time an answer is pending.
    auto panelIs = [page](Panel p) { return page->m_currPanelType == p && !page->m_WaitResponsePanel->activeSelf(); };
    // The phone: its number, the code, then the SDK's login; Next sends the fields as they stand.
    Click(root + "/Main/Phone");
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    Click(root + "/Phone1/Next");
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    for (int i = 0; i < kPatienceFrames && !panelIs(Panel::Phone2); ++i) co_yield nullptr;
    sdk->SetAnswer("getAccount", Answer{"", "7|13800000000|0|0"});
    Click(root + "/Phone2/Next");
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    // The page also starts on Main, so the panel alone would not prove a binding; the bound flag
    // is needed with it.
    for (int i = 0; i < kPatienceFrames && !(panelIs(Panel::Main) && page->m_PhoneBinded); ++i) co_yield nullptr;
    // WeChat: the SDK binds, then the account says so.
    sdk->SetAnswer("getAccount", Answer{"", "7|13800000000|0|2"});
    Click(root + "/Main/WeChat");
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    for (int i = 0; i < kPatienceFrames && !(panelIs(Panel::Main) && page->m_WeChatBinded); ++i) co_yield nullptr;
    Say(std::string("bind: ") + (page->m_PhoneBinded ? "phone bound" : "phone not bound") + ", " +
        (page->m_WeChatBinded ? "wechat bound" : "wechat not bound"));
    // The button is off both after a claim and when nothing is offered; the profile's flag tells
    // which.
    if (!page->m_BindPhoneGetBtn->activeSelf()) {
        Say(inv->m_IsGetBindPhoneReward ? std::string("bind: phone reward already claimed")
                                        : std::string("bind: phone reward not offered"));
    } else {
        const int32_t before = inv->cash;
        Click(root + "/Main/PhoneGet");
        for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
        if (inv->m_IsGetBindPhoneReward)
            Say("bind: claimed BindPhoneReward " + std::to_string(inv->cash - before));
        if (const engine::GameObject* ok = ShownButton(hub->GetConfirmPanel())) {
            Click(PathOf(ok));
            for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
        }
    }
    Click(root + "/Main/Close");
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;

    // --- the minors' limit notice --------------------------------------------
    sdk->Notify("OnMinorsCurfewLimit", "0");
    PopupRealNameNevigate* notice = hub->GetRealNameNevigate();
    // The notice need not be open when Notify returns, so it is polled. The pointer is not fetched
    // again, so a null one waits out the whole bound.
    for (int i = 0; i < kPatienceFrames && !(notice && notice->IsDisplay()); ++i) co_yield nullptr;
    if (!notice || !notice->IsDisplay()) {
        engine::Log::Error("AdvertDemo: the limit notice did not open");
        co_return;
    }
    Say("popup: " + std::string(notice->gameObject()->GetName()));
    Click(PathOf(notice->m_BtnCont->gameObject()));
    for (int f = 0; f < kClickFrames; ++f) co_yield nullptr;
    PluginManager* manager = PluginManager::Instance();
    // Cleared needs both halves: the status back at None and the notice closed.
    Say(manager->GetPavikRealnameStatus() == PavikRealNameStatus::None && !notice->IsDisplay()
            ? std::string("limit: cleared")
            : std::string("limit: still set"));
}
