#pragma once
// Zestrun::UITeamRankPanel — the team battle's ranking: both teams' total
// scores, each team's best player (the first entry of the team in the
// server's order) and the own score.
//
// Before its first frame, in free-for-all (room mode 0) it hides its object
// and listens to nothing. Otherwise it listens to the network manager's
// rankings, fills itself from the replica's ranking and shows the own score
// "0". A team without a best player reads "---" with its face hidden; no
// ranking gives both totals 0.

#include <cstdint>
#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class UITeamRankPanel : public engine::Component {
    BD_REFLECT_OBJECT(UITeamRankPanel)
public:
    engine::Ref<engine::UIText> m_CurTeamScoreText;
    engine::Ref<engine::UIText> m_EnemyTeamScoreText;
    engine::Ref<engine::UIText> m_PlayerNameText_Cur;
    engine::Ref<engine::UIText> m_PlayerNameText_Enemy;
    engine::Ref<engine::UIText> m_PlayerScoreText_Cur;
    engine::Ref<engine::UIText> m_PlayerScoreText_Enemy;
    engine::Ref<engine::UIText> m_CurScoreText;
    engine::Ref<engine::Image> m_CurTeamTopIcon;
    engine::Ref<engine::Image> m_EnemyTeamTopIcon;

    void OnRankDataChange(std::shared_ptr<Pb::TopRankInfo> info);
    void OnMyRankDataChange(int32_t myRank, std::shared_ptr<Pb::RankInfo> rankInfo);
    bool Subscribed() const { return m_Subscribed; }

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    bool m_Subscribed = false;
};

}  // namespace Zestrun
