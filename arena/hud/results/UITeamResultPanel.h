#pragma once
// Zestrun::UITeamResultPanel — the team battle's result. Team A is the own
// team, team B the other. ShowPanel builds both teams from the replica's
// members, in the member map's order: each member takes its first ranking
// entry (or an entry of score 0 with its nick name), the own one becomes
// m_CurRank; ranking entries of non-members are ignored. Team A wins on a
// tie. Both lists are sorted by score, highest first. The Win tab lists
// the winners (first row MVP), the Lose tab the losers with lose
// backgrounds; the team score is always team A's. The own score is kept as
// the stored "TeamBattleTopScore" when greater, and quit and rejoin credit
// the reward each time. It does not check the room mode.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UITeamResultPanel : public engine::Component {
    BD_REFLECT_OBJECT(UITeamResultPanel)
public:
    enum class PanelType : int32_t { Win = 0, Lose = 1 };

    engine::Ref<engine::UIText> m_CurScoreText;
    engine::Ref<engine::UIText> m_DeadCountText;
    engine::Ref<engine::UIText> m_KillCountText;
    engine::Ref<engine::UIText> m_RewardCountText;
    engine::Ref<engine::UIText> m_TeamScoreText;
    engine::Ref<LoopVerticalScrollRect> m_ScrollRect;
    engine::Ref<engine::GameObject> m_LoseTitle;
    engine::Ref<engine::GameObject> m_WinTitle;
    engine::Ref<engine::GameObject> m_LoseBg;
    engine::Ref<engine::GameObject> m_WinBg;
    std::vector<engine::Ref<engine::Toggle>> m_PanelToggle;  // by PanelType
    PanelType m_PanelType = PanelType::Win;
    engine::Ref<engine::GameObject> m_PanelObj;
    std::vector<Pb::RankInfo> m_TeamARankList;
    std::vector<Pb::RankInfo> m_TeamBRankList;
    std::optional<Pb::RankInfo> m_CurRank;
    bool m_IsTeamAWin = true;
    int64_t m_TeamAScore = 0;
    int64_t m_TeamBScore = 0;
    bool m_IsDouble = false;

    void ShowPanel(bool isDouble);
    void CheckToggle();
    void OnWinToggle(bool isOn);
    void OnLoseToggle(bool isOn);
    void SetupPanel(PanelType type);
    void OnQuitBtnPress();
    void OnRejoinBtnPress();

protected:
    void OnStarted() override;
};

}  // namespace Zestrun
