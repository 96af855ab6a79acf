/*
 * Fills one scroll list with the day slots of five gift tracks, shows one track at a time and
 * passes a press of the gain button to the reward code. Display is the centre: it remembers the
 * track, has BuildSlots make the slots if there are none, then sets slots, markers and button from
 * the slots' statuses. Gain chooses a slot by the inventory's count for that track and gives its
 * agent to OfflineManager, whose answer returns through OnPicked, which redraws after a grant. The
 * tables follow the values of DisplayType, so the enum and the tables must change together.
 */
#include "shop/gifts/UIDayLoginPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/advert/MobManager.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIDayLoginPanel::DisplayType)
BD_REGISTER_TYPE(UIDayLoginPanel)

void Reflect(engine::EnumBuilder<UIDayLoginPanel::DisplayType>& e) {
    using T = UIDayLoginPanel::DisplayType;
    e.Value("DayLogin", T::DayLogin).Value("Vip1", T::Vip1).Value("Vip2", T::Vip2).Value("Vip3", T::Vip3).Value("Vip4", T::Vip4);
}

void UIDayLoginPanel::Reflect(engine::TypeBuilder<UIDayLoginPanel>& type) {
    using P = UIDayLoginPanel;
    type.Base<engine::Component>()
        .Field("m_DayLoginSlotTemplate", &P::m_DayLoginSlotTemplate)
        .Field("m_DayLoginVipSlotTemplate", &P::m_DayLoginVipSlotTemplate)
        .Field("m_DayLoginSlotGrid", &P::m_DayLoginSlotGrid)
        .Field("m_NormalLoginHints", &P::m_NormalLoginHints)
        .Field("m_VIP1LoginHints", &P::m_VIP1LoginHints)
        .Field("m_VIP2LoginHints", &P::m_VIP2LoginHints)
        .Field("m_VIP3LoginHints", &P::m_VIP3LoginHints)
        .Field("m_VIP4LoginHints", &P::m_VIP4LoginHints)
        .Field("m_GainBtn", &P::m_GainBtn)
        .Field("m_AlreadyGainHints", &P::m_AlreadyGainHints)
        .Method("DisplayDayLogin", &P::DisplayDayLogin)
        .Method("DisplayVip1", &P::DisplayVip1)
        .Method("DisplayVip2", &P::DisplayVip2)
        .Method("DisplayVip3", &P::DisplayVip3)
        .Method("DisplayVip4", &P::DisplayVip4)
        .Method("Gain", &P::Gain);
}

namespace {

using T = UIDayLoginPanel::DisplayType;
constexpr T kTracks[] = {T::DayLogin, T::Vip1, T::Vip2, T::Vip3, T::Vip4};
// Compared with the Type text of the server's rows, so spelling and case must match exactly. A VIP
// level is its own index here: level 2 gives "Vip2".
constexpr const char* kTypeText[] = {"DayLogin", "Vip1", "Vip2", "Vip3", "Vip4"};
// Pointers to the inventory's counters in DisplayType order, so Gain can read the shown track's
// count without a switch: Vip1 has the value 1 and reads gotVip1LoginGiftCount.
constexpr int32_t Inventory::*kTaken[] = {&Inventory::gotDayLoginGiftCount, &Inventory::gotVip1LoginGiftCount,
                                          &Inventory::gotVip2LoginGiftCount, &Inventory::gotVip3LoginGiftCount,
                                          &Inventory::gotVip4LoginGiftCount};

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void Confirm(int32_t popupText) {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, popupText));
}

void ForceTopBar() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
}

// Relies on the order of DayGiftVipStatus: every value from ReqVipLevel1 upward counts as a
// missing VIP level, so a new status with another meaning must go below it.
bool IsVipMissing(DayGiftVipStatus status) { return int32_t(status) >= int32_t(DayGiftVipStatus::ReqVipLevel1); }

// A level outside 1 to 3 gets the level 4 agent; BuildSlots passes only 1 to 4.
std::unique_ptr<DayGiftVipAgent> MakeVipAgent(int32_t level, int32_t day) {
    switch (level) {
        case 1: return std::make_unique<DayGiftVip1Agent>(day);
        case 2: return std::make_unique<DayGiftVip2Agent>(day);
        case 3: return std::make_unique<DayGiftVip3Agent>(day);
        default: return std::make_unique<DayGiftVip4Agent>(day);
    }
}

// A copy of the slot template under the list's content, with the
// template's local scale, inactive until its track is shown.
template <class Slot>
Slot* CopySlot(Slot* templ, engine::Transform* content) {
    Slot* slot = engine::Instantiate(templ, content);
    slot->transform()->SetLocalScale(templ->transform()->localScale());
    slot->gameObject()->SetActive(false);
    return slot;
}

}  // namespace

namespace {

using VipList = std::vector<engine::Ref<UIDayLoginVipSlot>>;
// The login track has no entry here, so VIP level n is found at n - 1.
constexpr VipList UIDayLoginPanel::*kVipLists[] = {&UIDayLoginPanel::DayLoginVipSlot1List, &UIDayLoginPanel::DayLoginVipSlot2List,
                                                   &UIDayLoginPanel::DayLoginVipSlot3List, &UIDayLoginPanel::DayLoginVipSlot4List};

}  // namespace

void UIDayLoginPanel::OnCreated() {
    DayLoginSlotList.clear();
    for (int32_t level = 1; level <= 4; ++level)
        (this->*kVipLists[level - 1]).clear();
}

void UIDayLoginPanel::OnStarted() {
    Display(DisplayType::DayLogin);
    m_Inited = true;
}

void UIDayLoginPanel::OnEnabled() {
    // An enable that comes before OnStarted draws nothing, because m_Inited is set only after the
    // first Display. Later ones redraw the track shown last.
    if (m_Inited) Display(m_DisplayType);
}

const VipList& UIDayLoginPanel::GetDayLoginVipSlotList(int32_t level) const {
    // A level out of range is pulled to the nearest list: 0 reads the level 1 list, 9 the level 4
    // list.
    return this->*kVipLists[std::clamp(level, 1, 4) - 1];
}

// Slots whose object is gone are left out, so a position in the result can be lower than in the
// stored list. The result holds plain pointers, which is why Display and Gain ask for it afresh
// instead of keeping it.
std::vector<UIDayLoginSlotBase*> UIDayLoginPanel::Slots(DisplayType type) const {
    std::vector<UIDayLoginSlotBase*> slots;
    if (type == DisplayType::DayLogin) {
        for (const auto& ref : DayLoginSlotList)
            if (UIDayLoginSlot* slot = ref.Get()) slots.push_back(slot);
    } else {
        for (const auto& ref : GetDayLoginVipSlotList(int32_t(type)))
            if (UIDayLoginVipSlot* slot = ref.Get()) slots.push_back(slot);
    }
    return slots;
}

void UIDayLoginPanel::BuildSlots() {
    // One live slot in any track counts as built, which keeps repeated Display calls from adding
    // duplicates. When the server's list or the grid's content is not there yet, nothing is made
    // and the next Display tries again.
    for (const T track : kTracks)
        if (!Slots(track).empty()) return;
    const ConnectionManager* server = ConnectionManager::Registered();
    if (!server || !server->DownloadDayGiftDataList || server->DownloadDayGiftDataList->empty()) return;
    engine::ScrollRect* grid = m_DayLoginSlotGrid.Get();
    engine::Transform* content = grid && grid->content() ? static_cast<engine::Transform*>(grid->content()) : nullptr;
    if (!content) return;
    for (const auto& row : *server->DownloadDayGiftDataList) {
        // A row without a type is skipped. One whose type matches none of the five texts runs
        // through the level loop below and makes no slot.
        if (!row || !row->Type) continue;
        if (*row->Type == "DayLogin") {
            UIDayLoginSlot* templ = m_DayLoginSlotTemplate.Get();
            if (!templ) continue;
            UIDayLoginSlot* slot = CopySlot(templ, content);
            // The agent has to be in place before DataChanged, which reads both the status and the
            // gift through it; without one the slot would draw as NotFound with day 0.
            slot->m_DayGiftLoginAgent.emplace(row->Day);
            slot->DataChanged();
            DayLoginSlotList.emplace_back(slot);
            continue;
        }
        for (int32_t level = 1; level <= 4; ++level) {
            if (*row->Type != kTypeText[level]) continue;
            UIDayLoginVipSlot* templ = m_DayLoginVipSlotTemplate.Get();
            if (!templ) break;
            UIDayLoginVipSlot* slot = CopySlot(templ, content);
            slot->m_DayGiftVipLoginAgent = MakeVipAgent(level, row->Day);
            slot->DataChanged();
            (this->*kVipLists[level - 1]).emplace_back(slot);
            break;
        }
    }
}

void UIDayLoginPanel::Display(DisplayType type) {
    m_DisplayType = type;
    BuildSlots();
    const engine::Ref<engine::GameObject>* hints[] = {&m_NormalLoginHints, &m_VIP1LoginHints, &m_VIP2LoginHints,
                                                      &m_VIP3LoginHints, &m_VIP4LoginHints};
    bool gain = false;
    for (const T track : kTracks) {
        const bool shown = track == type;
        bool anyOk = false;
        // All tracks are walked, not just the shown one: the others' slots must be hidden, and
        // each marker needs its own track's statuses. Only the shown slots are redrawn, so a
        // hidden track catches up when it is next displayed.
        for (UIDayLoginSlotBase* slot : Slots(track)) {
            slot->gameObject()->SetActive(shown);
            if (shown) slot->DataChanged();
            const DayGiftVipStatus status = slot->Status();
            anyOk = anyOk || status == DayGiftVipStatus::Ok;
            // The button and the marker can differ: a VIP track whose days all answer ReqVipLevel1
            // shows the button but no marker, since anyOk counts Ok alone.
            if (shown && (status == DayGiftVipStatus::Ok || (track != T::DayLogin && IsVipMissing(status)))) gain = true;
        }
        Show(hints[int32_t(track)]->Get(), anyOk);
    }
    Show(m_GainBtn.Get(), gain);
    Show(m_AlreadyGainHints.Get(), !gain);
}

void UIDayLoginPanel::DisplayTrack(DisplayType type) {
    Display(type);
    // Display leaves the scroll position alone, so only a chosen track or a granted gift resets
    // it, not a mere enable of the screen.
    if (engine::ScrollRect* grid = m_DayLoginSlotGrid.Get()) grid->SetVerticalNormalizedPosition(1.0f);
}

void UIDayLoginPanel::Gain() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const DisplayType track = m_DisplayType;
    const std::vector<UIDayLoginSlotBase*> slots = Slots(track);
    // A count below 0 (a damaged save) reads as none taken.
    const int32_t taken = std::max(0, inv->*kTaken[int32_t(track)]);
    // Covers a track taken to its end and also a track without slots, where 0 >= 0 holds; past
    // this point the index is in range.
    if (size_t(taken) >= slots.size()) {
        Confirm(2);
        return;
    }
    // The count taken is the index of the next day, which relies on the track's rows arriving in
    // day order. With 3 taken, slots[3] is the fourth day; if its time has not come, slots[2], the
    // last one taken, is used instead. With 0 taken the index stays 0.
    UIDayLoginSlotBase* slot = slots[size_t(taken)];
    if (slot->Status() == DayGiftVipStatus::TimeNotReach) slot = slots[size_t(std::max(0, taken - 1))];
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->PauseUIUpdate(7);
    OfflineManager* grants = OfflineManager::Instance();
    // The callbacks hold a Ref and test it, so an answer that arrives after the screen is gone is
    // dropped.
    engine::Ref<UIDayLoginPanel> self(this);
    if (track == DisplayType::DayLogin) {
        auto* login = static_cast<UIDayLoginSlot*>(slot);
        if (!login->m_DayGiftLoginAgent) return;
        grants->PickDayGiftLogin(*login->m_DayGiftLoginAgent, [self](DayGiftLoginStatus status, const ResourceData* gift) {
            if (self) self->OnPicked(DisplayType::DayLogin, DayGiftVipStatus(int32_t(status)), gift);
        });
        return;
    }
    auto* vip = static_cast<UIDayLoginVipSlot*>(slot);
    if (!vip->m_DayGiftVipLoginAgent) return;
    // Keeps the track of the press, not m_DisplayType, which may have changed by the time the
    // answer arrives; OnPicked then goes back to the track the gift belongs to.
    const auto done = [self, track](DayGiftVipStatus status, const ResourceData* gift) {
        if (self) self->OnPicked(track, status, gift);
    };
    DayGiftVipAgent& agent = *vip->m_DayGiftVipLoginAgent;
    switch (track) {
        case DisplayType::Vip1: grants->PickDayGiftVip1(agent, done); break;
        case DisplayType::Vip2: grants->PickDayGiftVip2(agent, done); break;
        case DisplayType::Vip3: grants->PickDayGiftVip3(agent, done); break;
        default: grants->PickDayGiftVip4(agent, done); break;
    }
}

void UIDayLoginPanel::OnPicked(DisplayType track, DayGiftVipStatus status, const ResourceData* gift) {
    switch (status) {
        case DayGiftVipStatus::Ok:
            if (PopupPanel* hub = PopupPanel::Instance(); hub && gift)
                hub->ConfirmGotResources(PopupPanel::ResourceList{std::make_shared<ResourceData>(*gift)});
            if (track == DisplayType::DayLogin) MobManager::Instance()->Mob()->showFullScreenAd(MobBase::ShowPlace::DayLogin);
            // Redraws the slots from their agents' new statuses, which also updates the markers
            // and swaps the gain button for the hint when nothing is left to take.
            DisplayTrack(track);
            break;
        case DayGiftVipStatus::AlreadyPick:
            Confirm(2);
            ForceTopBar();
            break;
        case DayGiftVipStatus::NotFound:
        case DayGiftVipStatus::PreviousNotPick:
        case DayGiftVipStatus::TimeNotReach:
            Confirm(1);
            ForceTopBar();
            break;
        default:  // the VIP level is missing: no message
            ForceTopBar();
            break;
    }
}
