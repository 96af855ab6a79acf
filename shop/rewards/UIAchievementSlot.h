#pragma once
// UIAchievementSlot — one row of the achievement screen: title and
// description as the definition holds them, the progress as a fill and as
// "{0}%" (rounded to the nearest integer, halves to the even neighbour: 1 of
// 8 shows 12), the reward, and the claim button.
//
// A row shows (isAvaiable) only with a definition; a daily one (offline,
// GroupId above 0) only while it is among today's ids; one with a
// DisplayRequireId only once that achievement's reward was taken. The claim
// goes through the grant manager while the row is Completed and shown; its
// result reaches the row, then every callback chained on the row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/rewards/AchievementAgent.h"

class AnimMoveTo;
class ResourceData;

class UIAchievementSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIAchievementSlot)
public:
    using RewardCallback = std::function<void(UIAchievementSlot* row, bool ok, const ResourceData* reward)>;

    void DataChanged();
    bool isAvaiable();
    void OnButtonClicked();
    void GetAchievementRewardCallBack(bool ok, const ResourceData* reward);
    // The progress text of a counter against its target.
    static std::string ProgressText(int32_t counter, int32_t target);

    std::shared_ptr<AchievementAgent> m_AchievementAgent;
    std::vector<RewardCallback> m_GetAchievementRewardCallBack;  // run in order after the row's own refresh

    engine::Ref<engine::UIText> m_Title;
    engine::Ref<engine::UIText> m_Desc;
    engine::Ref<engine::UIText> m_ProgressText;
    engine::Ref<engine::Image> m_ProgressFillAmount;
    engine::Ref<engine::GameObject> m_CashGroup;
    engine::Ref<engine::GameObject> m_CrystalGroup;
    engine::Ref<engine::GameObject> m_ExpGroup;
    engine::Ref<engine::UIText> m_RewardQtyText;
    engine::Ref<engine::Button> m_AchievementButton;
    engine::Ref<engine::GameObject> m_Rewarded;
    engine::Ref<AnimMoveTo> m_GetItemFX;
};

// Row order across the three lists: status value ascending (Completed,
// NotCompleted, Rewarded), then SortOrder ascending.
struct AchievementSlotComparer {
    bool operator()(UIAchievementSlot* a, UIAchievementSlot* b) const;
};
