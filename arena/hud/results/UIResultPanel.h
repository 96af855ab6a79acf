#pragma once
// Zestrun::UIResultPanel — the free-for-all result: the own place (marks of
// places 1-3, else the number), score, the reward (the score, twice when
// doubled) and the player list, with three tabs. It starts hidden; only
// ShowPanel opens it, and only in free-for-all. The own place is the number
// of entries before the own one (after the last entry when missing, with
// reward and score "0"). A greater own score is kept as the stored
// "FreeForAllTopScore". History and Weekend show an empty list. Quit and
// rejoin credit the reward to the arena cash each time and hide the panel;
// m_DeadCountText and m_KillCountText are layout labels it does not write.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UIResultPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIResultPanel)
public:
    enum class PanelType : int32_t { CurRanking = 0, History = 1, Weekend = 2 };

    engine::Ref<engine::UIText> m_CurScoreText;
    engine::Ref<engine::UIText> m_DeadCountText;
    engine::Ref<engine::UIText> m_KillCountText;
    engine::Ref<engine::UIText> m_RewardCountText;
    engine::Ref<engine::GameObject> m_Rank1_Obj;
    engine::Ref<engine::GameObject> m_Rank2_Obj;
    engine::Ref<engine::GameObject> m_Rank3_Obj;
    engine::Ref<engine::GameObject> m_OtherRankObj;
    engine::Ref<engine::UIText> m_OtherRankText;
    engine::Ref<LoopVerticalScrollRect> m_ScrollRect;
    std::vector<engine::Ref<engine::Toggle>> m_PanelToggle;  // by PanelType
    PanelType m_PanelType = PanelType::CurRanking;
    engine::Ref<engine::GameObject> m_PanelObj;
    bool m_IsDouble = false;

    void ShowPanel(bool isDouble);
    void CheckToggle();
    void OnCurRankingToggle(bool isOn);
    void OnHistoryToggle(bool isOn);
    void OnWeekendToggle(bool isOn);
    void SetupPanel(PanelType type);
    void OnQuitBtnPress();
    void OnRejoinBtnPress();

protected:
    void OnStarted() override;
};

}  // namespace Zestrun
