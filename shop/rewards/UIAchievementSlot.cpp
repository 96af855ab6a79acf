/*
 * Shows one achievement and lets the player claim it. DataChanged redraws everything from the
 * agent and ends by showing or hiding the row; the owner must set the agent first. A press asks
 * the grant manager, whose answer comes back to GetAchievementRewardCallBack, which redraws the
 * row and then informs the chained listeners. The comparer orders rows by the same agent's status.
 */
#include "shop/rewards/UIAchievementSlot.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/OfflineManager.h"
#include "ui/widgets/AnimMoveTo.h"

BD_REGISTER_TYPE(UIAchievementSlot)

void UIAchievementSlot::Reflect(engine::TypeBuilder<UIAchievementSlot>& type) {
    using S = UIAchievementSlot;
    type.Base<engine::Component>()
        .Field("m_Title", &S::m_Title)
        .Field("m_Desc", &S::m_Desc)
        .Field("m_ProgressText", &S::m_ProgressText)
        .Field("m_ProgressFillAmount", &S::m_ProgressFillAmount)
        .Field("m_CashGroup", &S::m_CashGroup)
        .Field("m_CrystalGroup", &S::m_CrystalGroup)
        .Field("m_ExpGroup", &S::m_ExpGroup)
        .Field("m_RewardQtyText", &S::m_RewardQtyText)
        .Field("m_AchievementButton", &S::m_AchievementButton)
        .Field("m_Rewarded", &S::m_Rewarded)
        .Field("m_GetItemFX", &S::m_GetItemFX)
        .Method("OnButtonClicked", &S::OnButtonClicked);
}

namespace {

// counter / target as a fraction; a target below 1 (bad input) counts 0.
float Fraction(int32_t counter, int32_t target) {
    return target > 0 ? static_cast<float>(counter) / static_cast<float>(target) : 0.0f;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

// 3 of 8 is 37.5 and shows 38, the even neighbour. The value is not capped, so 10 of 8 shows 125.
std::string UIAchievementSlot::ProgressText(int32_t counter, int32_t target) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double percent = std::nearbyint(static_cast<double>(Fraction(counter, target)) * 100.0);
    return CompositeFormat::Format("{0}%", static_cast<int64_t>(percent));
}

bool UIAchievementSlot::isAvaiable() {
    if (!m_AchievementAgent) return false;
    const auto data = m_AchievementAgent->AchievementQuestData();
    if (!data) return false;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return false;
    // Server achievements skip the test of today's ids, whatever their GroupId.
    if (!m_AchievementAgent->IsNetAchievement && data->GroupId > 0 && !inv->isCurrentDailyAchievementQuest(data->Id))
        return false;
    // A DisplayRequireId below 1 means that no other achievement has to come first.
    if (data->DisplayRequireId >= 1) return inv->getAchievementQuest(data->DisplayRequireId)->_gotReward;
    return true;
}

// Works on a hidden row as well, which is how a row comes back: the panel calls this for every
// row, and the last line decides its visibility afresh.
void UIAchievementSlot::DataChanged() {
    const auto data = m_AchievementAgent ? m_AchievementAgent->AchievementQuestData() : nullptr;
    const auto quest = data ? m_AchievementAgent->AchievementQuest() : nullptr;
    if (!data || !quest) {
        gameObject()->SetActive(false);
        return;
    }
    // Server texts are shown as sent, never used as formats.
    if (engine::UIText* t = m_Title.Get()) t->SetText(data->Name.value_or(""));
    if (engine::UIText* t = m_Desc.Get()) t->SetText(data->Desc.value_or(""));
    if (engine::Image* fill = m_ProgressFillAmount.Get()) fill->SetFillAmount(Fraction(quest->_counter, data->ReqCounter));
    if (engine::UIText* t = m_ProgressText.Get()) t->SetText(ProgressText(quest->_counter, data->ReqCounter));
    if (engine::UIText* t = m_RewardQtyText.Get()) t->SetText(CompositeFormat::Format("{0}", data->Qty));
    // At most the group matching the reward's type is meant to show; a type outside these three
    // shows none, only the quantity.
    Show(m_CashGroup, data->IsType("cash"));
    Show(m_CrystalGroup, data->IsType("goldcoin"));
    Show(m_ExpGroup, data->IsType("exp"));
    const AchievementStatus status = m_AchievementAgent->CheckStatus();
    // Both a row still in progress and a rewarded one have a disabled button; the rewarded mark
    // tells them apart.
    if (engine::Button* b = m_AchievementButton.Get()) b->SetInteractable(status == AchievementStatus::Completed);
    Show(m_Rewarded, status == AchievementStatus::Rewarded);
    gameObject()->SetActive(isAvaiable());
}

void UIAchievementSlot::OnButtonClicked() {
    // Status and visibility are read again at the press, since either may have changed after the
    // last redraw.
    if (!m_AchievementAgent || m_AchievementAgent->CheckStatus() != AchievementStatus::Completed || !isAvaiable()) return;
    // The answer may come when the row is gone; the reference is tested then and the answer
    // dropped.
    engine::Ref<UIAchievementSlot> self(this);
    OfflineManager::Instance()->GetAchievementReward(*m_AchievementAgent, [self](bool ok, const ResourceData* reward) {
        if (UIAchievementSlot* row = self.Get()) row->GetAchievementRewardCallBack(ok, reward);
    });
}

void UIAchievementSlot::GetAchievementRewardCallBack(bool ok, const ResourceData* reward) {
    // Runs for a failed claim too, and before the listeners, so they find the row already up to
    // date.
    DataChanged();
    const std::vector<RewardCallback> chained = m_GetAchievementRewardCallBack;  // a callback may add to the list
    for (const RewardCallback& callback : chained)
        if (callback) callback(this, ok, reward);
}

// A row without an agent counts as status 0 and SortOrder 0. Status outweighs SortOrder: status 0
// with order 9 stands before status 1 with order 1. Equal rows compare false both ways, as
// std::stable_sort requires.
bool AchievementSlotComparer::operator()(UIAchievementSlot* a, UIAchievementSlot* b) const {
    const auto status = [](UIAchievementSlot* s) {
        return s->m_AchievementAgent ? static_cast<int32_t>(s->m_AchievementAgent->CheckStatus()) : 0;
    };
    const auto order = [](UIAchievementSlot* s) {
        const auto data = s->m_AchievementAgent ? s->m_AchievementAgent->AchievementQuestData() : nullptr;
        return data ? data->SortOrder : 0;
    };
    const int32_t sa = status(a), sb = status(b);
    if (sa != sb) return sa < sb;
    return order(a) < order(b);
}
