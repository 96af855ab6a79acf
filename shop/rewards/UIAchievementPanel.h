#pragma once
// UIAchievementPanel — the achievement screen: daily achievements with the
// daily-mission bar and its boxes, story achievements, and the server's
// achievements, one tab each. Rows are made once (OnStarted: every offline
// definition but the boxes; the server's at the first showing that finds
// them) and refreshed at every showing, the first included, which also runs
// the profile's daily roll. All rows of the three lists sort together by status, then SortOrder.
//
// A claimed row's reward flies to the top bar after 0.3 s and the screen
// refreshes once, m_Speed - 0.3 s later (the flight's length); without a top
// bar it refreshes at once. A box flies its entry of m_MoveAnimList; a box
// without one (a list shorter than the boxes) skips its flight with one
// error naming the screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "profile/rewards/AchievementAgent.h"

class AchievementQuestData;
class AnimMoveTo;
class ResourceData;
class UIAchievementSlot;

class UIAchievementPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIAchievementPanel)
public:
    void OnStarted() override;
    void OnEnabled() override;

    void SwitchToDailyPanel();
    void SwitchToStoryPanel();
    void SwitchToSpecialPanel();
    void OnGetDailyBonusBtnPress(int32_t index);
    void UpdateAchievement();
    void LoadNetAchievement();
    void Sort();
    void SetupDailyMissionBg();
    void GetAchievementRewardCallBack(UIAchievementSlot* row, bool ok, const ResourceData* reward);

    engine::Ref<engine::Button> m_DailyTabBtn, m_StoryTabBtn, m_SpecialTabBtn;
    engine::Ref<engine::GameObject> m_DailyHints, m_StoryHints, m_SpecialHints;
    engine::Ref<engine::ScrollRect> m_DailyAchievementSlotGrid, m_StoryAchievementSlotGrid, m_SpecialAchievementSlotGrid;
    engine::Ref<UIAchievementSlot> m_AchievementSlotTemplate;  // the row template (inactive)
    engine::Ref<engine::GameObject> m_DailyMissionObj;         // the bar's root
    engine::Ref<engine::Image> m_DailyMissionBar;              // its fill
    std::vector<engine::Ref<engine::GameObject>> m_DailyMissionPointList;       // per point: reached mark
    std::vector<engine::Ref<engine::GameObject>> m_DailyMissionPointList_Blue;  // per point: open mark
    std::vector<engine::Ref<engine::UIText>> m_DailyMissionTextList;            // per point: target text
    std::vector<engine::Ref<engine::UIText>> m_DailyMissionCountList;           // per box: reward text
    std::vector<engine::Ref<engine::Image>> m_DailyMissionImageList;            // per box: image
    std::vector<engine::Ref<engine::GameObject>> m_DailyMissionRedPointList;    // per box: claimable mark
    std::vector<engine::Ref<AnimMoveTo>> m_MoveAnimList;                        // per box: fly-to
    std::vector<std::shared_ptr<const AchievementQuestData>> m_DailyMissionList;  // the boxes' definitions
    std::vector<std::shared_ptr<AchievementAgent>> m_DailyMissionAgentList;       // their agents
    bool m_Inited = false;
    bool m_LoadedNetAchievement = false;
    std::vector<engine::Ref<UIAchievementSlot>> AchievementSlotList;  // every row of the three lists

private:
    enum class Tab { Daily, Story, Special };
    void SwitchTo(Tab tab);
    // A showing's refresh: the server's rows, the daily roll, every row.
    void RefreshShown();
    UIAchievementSlot* MakeRow(int32_t id, engine::ScrollRect* list);
    void SetScrolling(bool on);
};
