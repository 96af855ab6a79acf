/*
 * Builds the achievement rows and daily boxes, then keeps them in step with the player's progress.
 * UpdateAchievement is the common end of showings, tab switches, box presses and successful row
 * claims: it refreshes the rows, sorts them and redraws hints and bar. Rows report a claim through
 * the callback MakeRow chains on them, and the panel then holds scrolling off until the delayed
 * update turns it on again. Boxes are not rows: they live in their own agent list, whose index
 * links them to the per-box widget lists.
 */
#include "shop/rewards/UIAchievementPanel.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "shop/rewards/UIAchievementSlot.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/widgets/AnimMoveTo.h"

BD_REGISTER_TYPE(UIAchievementPanel)

void UIAchievementPanel::Reflect(engine::TypeBuilder<UIAchievementPanel>& type) {
    using P = UIAchievementPanel;
    // GetAchievementRewardCallBack schedules UpdateAchievement by this same string, so a rename
    // has to cover both places.
    type.Base<engine::Component>()
        .Field("m_DailyTabBtn", &P::m_DailyTabBtn)
        .Field("m_StoryTabBtn", &P::m_StoryTabBtn)
        .Field("m_SpecialTabBtn", &P::m_SpecialTabBtn)
        .Field("m_DailyHints", &P::m_DailyHints)
        .Field("m_StoryHints", &P::m_StoryHints)
        .Field("m_SpecialHints", &P::m_SpecialHints)
        .Field("m_DailyAchievementSlotGrid", &P::m_DailyAchievementSlotGrid)
        .Field("m_StoryAchievementSlotGrid", &P::m_StoryAchievementSlotGrid)
        .Field("m_SpecialAchievementSlotGrid", &P::m_SpecialAchievementSlotGrid)
        .Field("m_AchievementSlotTemplate", &P::m_AchievementSlotTemplate)
        .Field("m_DailyMissionObj", &P::m_DailyMissionObj)
        .Field("m_DailyMissionBar", &P::m_DailyMissionBar)
        .Field("m_DailyMissionPointList", &P::m_DailyMissionPointList)
        .Field("m_DailyMissionPointList_Blue", &P::m_DailyMissionPointList_Blue)
        .Field("m_DailyMissionTextList", &P::m_DailyMissionTextList)
        .Field("m_DailyMissionCountList", &P::m_DailyMissionCountList)
        .Field("m_DailyMissionImageList", &P::m_DailyMissionImageList)
        .Field("m_DailyMissionRedPointList", &P::m_DailyMissionRedPointList)
        .Field("m_MoveAnimList", &P::m_MoveAnimList)
        .Method("SwitchToDailyPanel", &P::SwitchToDailyPanel)
        .Method("SwitchToStoryPanel", &P::SwitchToStoryPanel)
        .Method("SwitchToSpecialPanel", &P::SwitchToSpecialPanel)
        .Method("OnGetDailyBonusBtnPress", &P::OnGetDailyBonusBtnPress)
        .Method("UpdateAchievement", &P::UpdateAchievement);
}

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// An index past the end gives null just as an empty reference does, so widget lists shorter than
// the boxes or points are tolerated and callers test one pointer.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

// The top bar's counter a reward of `data` flies to.
engine::Transform* FlyTarget(UIMainMenuTopBarBase& bar, const ResourceData& data) {
    // Any type other than cash and goldcoin flies to the unit face. The casts give the branches
    // one common pointer type, and the result is null when the chosen widget is not set.
    engine::Component* target = data.IsType("cash") ? static_cast<engine::Component*>(bar.m_CashText.Get())
                                : data.IsType("goldcoin") ? static_cast<engine::Component*>(bar.m_GoldCoinText.Get())
                                                          : bar.m_UnitFace.Get();
    return target ? target->transform() : nullptr;
}

constexpr float kFlyDelay = 0.3f;  // seconds before a reward flies

}  // namespace

// Makes one row under the content of the given list and registers it for sorting and refreshing.
// Returns null, and registers nothing, without a template, a list or the list's content.
UIAchievementSlot* UIAchievementPanel::MakeRow(int32_t id, engine::ScrollRect* list) {
    UIAchievementSlot* templ = m_AchievementSlotTemplate.Get();
    engine::Transform* parent = list && list->content() ? static_cast<engine::Transform*>(list->content()) : nullptr;
    if (!templ || !parent) return nullptr;
    UIAchievementSlot* row = engine::Instantiate(templ, parent);
    row->transform()->SetLocalScale(templ->transform()->localScale());
    row->m_AchievementAgent = std::make_shared<AchievementAgent>(id);
    // The callback holds a reference rather than a bare pointer and tests it when the result
    // arrives, so a result for a panel that is gone is dropped.
    engine::Ref<UIAchievementPanel> self(this);
    row->m_GetAchievementRewardCallBack.push_back([self](UIAchievementSlot* r, bool ok, const ResourceData* reward) {
        if (UIAchievementPanel* panel = self.Get()) panel->GetAchievementRewardCallBack(r, ok, reward);
    });
    // Needs the agent set above: without one the row would hide itself.
    row->DataChanged();
    AchievementSlotList.emplace_back(row);
    return row;
}

void UIAchievementPanel::OnStarted() {
    if (const auto table = OfflineResourceLoader::GetAchievementQuestDataList()) {
        for (const auto& data : *table) {
            if (!data) continue;
            // Boxes go to two parallel lists in table order. That order is also the order of the
            // box widgets, and the last box sets the full length of the bar.
            if (data->Type == engine::Text("CompleteDailyMission")) {
                m_DailyMissionList.push_back(data);
                m_DailyMissionAgentList.push_back(std::make_shared<AchievementAgent>(data->Id));
            } else {
                // A GroupId of 0 puts the row in the story list, a GroupId of 3 in the daily one.
                // UpdateAchievement uses the same split for the hints, so both must change
                // together.
                MakeRow(data->Id, data->GroupId < 1 ? m_StoryAchievementSlotGrid.Get() : m_DailyAchievementSlotGrid.Get());
            }
        }
    }
    Sort();
    // Also runs a first UpdateAchievement through SwitchTo, so the rows must have been made by
    // now.
    SwitchToDailyPanel();
    m_Inited = true;
    // The first showing ran OnEnabled before the rows existed: it is refreshed here.
    RefreshShown();
}

void UIAchievementPanel::OnEnabled() {
    if (m_Inited) RefreshShown();
}

// The order matters: the server's rows must exist and the daily roll must be done before
// UpdateAchievement, because a daily row's visibility depends on today's ids.
void UIAchievementPanel::RefreshShown() {
    LoadNetAchievement();
    if (Inventory* inv = Inventory::mainInstance()) inv->UpdateDailyAchievement();
    UpdateAchievement();
}

void UIAchievementPanel::LoadNetAchievement() {
    if (m_LoadedNetAchievement) return;
    const ConnectionManager* server = ConnectionManager::Registered();
    if (!server || !server->NetAchievementDataList) return;
    // Set only once a list is there, so a showing without one tries again later. An empty list
    // also counts as loaded. The flag keeps later showings from making the same rows twice.
    m_LoadedNetAchievement = true;
    for (const auto& data : *server->NetAchievementDataList)
        if (data) MakeRow(data->Id, m_SpecialAchievementSlotGrid.Get());
    Sort();
}

void UIAchievementPanel::Sort() {
    std::vector<UIAchievementSlot*> rows;
    for (const auto& ref : AchievementSlotList)
        if (UIAchievementSlot* row = ref.Get()) rows.push_back(row);
    if (rows.size() < 2) return;
    // The sort is stable, so rows equal in status and SortOrder keep the order in which they were
    // made; AchievementSlotList itself is not reordered.
    std::stable_sort(rows.begin(), rows.end(), AchievementSlotComparer());
    // Moving each row to the end in turn leaves the siblings in sorted order. With A, B, C on
    // screen and C, A, B wanted, the steps give A B C, then B C A, then C A B. A row moves only
    // within its own parent, so one pass serves the three lists.
    for (UIAchievementSlot* row : rows) row->transform()->SetAsLastSibling();
}

void UIAchievementPanel::UpdateAchievement() {
    bool daily = false, story = false, special = false;
    for (const auto& ref : AchievementSlotList) {
        UIAchievementSlot* row = ref.Get();
        if (!row) continue;
        row->DataChanged();
        // isAvaiable comes first: it is false for a row without an agent or a definition, which
        // the lines below dereference. Hidden rows therefore light no hint.
        if (!row->isAvaiable() || row->m_AchievementAgent->CheckStatus() != AchievementStatus::Completed) continue;
        if (row->m_AchievementAgent->IsNetAchievement) special = true;
        else if (row->m_AchievementAgent->AchievementQuestData()->GroupId < 1) story = true;
        else daily = true;
    }
    // A box whose target is reached and whose reward is not taken lights the daily hint too, even
    // when no daily row is claimable.
    for (const auto& box : m_DailyMissionAgentList) {
        const auto data = box->AchievementQuestData();
        const auto quest = data ? box->AchievementQuest() : nullptr;
        if (quest && quest->_counter >= data->ReqCounter && !quest->_gotReward) daily = true;
    }
    Sort();
    Show(m_DailyHints.Get(), daily);
    Show(m_StoryHints.Get(), story);
    Show(m_SpecialHints.Get(), special);
    // Ends the scroll lock that a row claim set, whichever path led here.
    SetScrolling(true);
    const ConnectionManager* server = ConnectionManager::Registered();
    // The special tab is offered only while the server's list holds entries.
    if (engine::Button* tab = m_SpecialTabBtn.Get())
        tab->gameObject()->SetActive(server && server->NetAchievementDataList && !server->NetAchievementDataList->empty());
    SetupDailyMissionBg();
}

void UIAchievementPanel::SetScrolling(bool on) {
    for (engine::ScrollRect* list :
         {m_DailyAchievementSlotGrid.Get(), m_StoryAchievementSlotGrid.Get(), m_SpecialAchievementSlotGrid.Get()})
        if (list) list->m_Vertical = on;
}

void UIAchievementPanel::SwitchToDailyPanel() { SwitchTo(Tab::Daily); }
void UIAchievementPanel::SwitchToStoryPanel() { SwitchTo(Tab::Story); }
void UIAchievementPanel::SwitchToSpecialPanel() { SwitchTo(Tab::Special); }

void UIAchievementPanel::SwitchTo(Tab tab) {
    // The entries must stand in the order of the Tab enum, since the loop compares their index
    // with the enum's value.
    const std::pair<engine::Button*, engine::ScrollRect*> tabs[] = {
        {m_DailyTabBtn.Get(), m_DailyAchievementSlotGrid.Get()},
        {m_StoryTabBtn.Get(), m_StoryAchievementSlotGrid.Get()},
        {m_SpecialTabBtn.Get(), m_SpecialAchievementSlotGrid.Get()},
    };
    for (size_t i = 0; i < std::size(tabs); ++i) {
        const bool chosen = i == static_cast<size_t>(tab);
        // The chosen tab's button is disabled, the other two can be pressed.
        if (tabs[i].first) tabs[i].first->SetInteractable(!chosen);
        if (tabs[i].second) tabs[i].second->gameObject()->SetActive(chosen);
    }
    Show(m_DailyMissionObj.Get(), tab == Tab::Daily);
    UpdateAchievement();
}

void UIAchievementPanel::SetupDailyMissionBg() {
    const size_t points = m_DailyMissionTextList.size();
    for (size_t i = 0; i < points; ++i) {
        // For point 0 this wraps to the largest size_t; the test of i on the next line keeps it
        // from being used as an index.
        const size_t box = i - 1;  // point i stands for box i - 1
        const auto data = i > 0 && box < m_DailyMissionAgentList.size() ? m_DailyMissionAgentList[box]->AchievementQuestData() : nullptr;
        const auto quest = data ? m_DailyMissionAgentList[box]->AchievementQuest() : nullptr;
        // Point 0, the start of the bar, always comes here and shows "0" as reached. So does a
        // point whose box has no definition or quest.
        if (!quest) {
            if (engine::UIText* t = At(m_DailyMissionTextList, i)) t->SetText("0");
            Show(At(m_DailyMissionPointList, i), true);
            Show(At(m_DailyMissionPointList_Blue, i), false);
            continue;
        }
        // With a target of 20 and a counter of 25, the point shows "20" as reached, and the box
        // carries the claimable mark until its reward is taken.
        const bool reached = quest->_counter >= data->ReqCounter;
        if (engine::UIText* t = At(m_DailyMissionTextList, i)) t->SetText(CompositeFormat::Format("{0}", data->ReqCounter));
        if (engine::UIText* t = At(m_DailyMissionCountList, box))
            t->SetText(CompositeFormat::Format(quest->_gotReward ? "<color=grey>x{0}</color>" : "x{0}", data->Qty));
        if (engine::Image* image = At(m_DailyMissionImageList, box))
            image->SetColor(quest->_gotReward ? engine::Color::grey : engine::Color::white);
        Show(At(m_DailyMissionRedPointList, box), !quest->_gotReward && reached);
        Show(At(m_DailyMissionPointList, i), reached);
        Show(At(m_DailyMissionPointList_Blue, i), !reached);
    }
    // The bar measures the last box's counter against that box's own target: 50 of 100 fills half,
    // 120 of 100 is clamped to full. Without boxes, or with a target below 1, it stays empty.
    if (engine::Image* bar = m_DailyMissionBar.Get()) {
        float fill = 0;
        if (!m_DailyMissionAgentList.empty()) {
            AchievementAgent& last = *m_DailyMissionAgentList.back();
            const auto data = last.AchievementQuestData();
            const auto quest = data ? last.AchievementQuest() : nullptr;
            if (quest && data->ReqCounter > 0) fill = static_cast<float>(quest->_counter) / static_cast<float>(data->ReqCounter);
        }
        bar->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }
}

void UIAchievementPanel::OnGetDailyBonusBtnPress(int32_t index) {
    const size_t box = static_cast<size_t>(index);
    // The grant stands last in the condition, so it runs only for a valid index and a Completed
    // box. A refused press still reaches the update at the end.
    if (index >= 0 && box < m_DailyMissionAgentList.size() &&
        m_DailyMissionAgentList[box]->CheckStatus() == AchievementStatus::Completed &&
        OfflineManager::Instance()->GetAchievementReward(*m_DailyMissionAgentList[box])) {
        UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance();
        AnimMoveTo* fly = At(m_MoveAnimList, box);
        if (!fly) {
            engine::Log::Error("AchievementPanel: no fly-to effect for box " + std::to_string(index));
        } else if (bar) {
            fly->MoveTo(FlyTarget(*bar, *m_DailyMissionAgentList[box]->AchievementQuestData()), kFlyDelay);
        }
    }
    UpdateAchievement();
}

void UIAchievementPanel::GetAchievementRewardCallBack(UIAchievementSlot* row, bool ok, const ResourceData* reward) {
    // A failed claim needs nothing more here: the row has already refreshed itself before calling
    // back.
    if (!ok || !row) return;
    UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance();
    if (!bar) {
        UpdateAchievement();
        return;
    }
    bar->ResumeUIUpdate(7);
    AnimMoveTo* fly = row->m_GetItemFX.Get();
    if (fly && reward) fly->MoveTo(FlyTarget(*bar, *reward), kFlyDelay);
    SetScrolling(false);
    // Drops a refresh still pending from an earlier claim, so claims in quick succession share one
    // refresh, timed from the last of them.
    CancelInvoke("UpdateAchievement");
    // With an m_Speed of 1.0 the refresh comes after 0.7 s; without an effect the delay is 0.
    Invoke("UpdateAchievement", (fly ? fly->m_Speed : kFlyDelay) - kFlyDelay);
}
