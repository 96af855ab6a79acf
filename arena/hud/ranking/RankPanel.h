#pragma once
// Zestrun::RankPanel — the free-for-all leaderboard: a fixed number of rows
// (scene data) for ranks 1, 2, 3, ... and a row of the own player.
//
// Before its first frame, in team battle (room mode 1) it hides its object
// and listens to nothing. Otherwise it listens to the network manager's
// rankings, fills the rows from the replica's current ranking and shows the
// own row all "-" until the first own-rank message. Row i shows entry i of
// a ranking holding more than i entries, else rank i without an entry.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/hud/ranking/RankSlot.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class RankPanel : public engine::Component {
    BD_REFLECT_OBJECT(RankPanel)
public:
    std::vector<engine::Ref<RankSlot>> m_RankSlots;
    engine::Ref<RankSlot> m_MyRankSlot;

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
