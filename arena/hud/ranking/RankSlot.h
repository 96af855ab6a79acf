#pragma once
// Zestrun::RankSlot — one row of the live leaderboard: rank, name, score,
// the player's face, a rank mark and a details popup held open while the
// row is pressed.
//
// Setup(rank, entry): rank "-" when negative, else rank + 1; name and score
// from the entry, "-" without one; the face enabled exactly with an entry
// (its picture from the member's character when the replica knows it, else
// kept); mark `rank` for an entry ranked 0..2, else mark 3. Every mark the
// array holds is set; marks past a shorter array are skipped.
// A press on a row with an entry whose player the replica knows opens the
// popup with the player's deaths (text 6) and lost score (text 7); a
// release always hides it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/events/IPointerDownHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class RankSlot : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    BD_REFLECT_OBJECT(RankSlot)
public:
    static constexpr int32_t kOtherMark = 3;  // the mark of every row below the third

    engine::Ref<engine::UIText> m_RankText;
    engine::Ref<engine::UIText> m_NameText;
    engine::Ref<engine::UIText> m_ScoreText;
    engine::Ref<engine::Image> m_HeadIcon;
    std::vector<engine::Ref<engine::Image>> m_RankIcon;  // marks of ranks 1, 2, 3, then of the others
    engine::Ref<engine::GameObject> m_PopupInfo;
    engine::Ref<engine::UIText> m_DeadCountText;
    std::optional<Pb::RankInfo> m_RankInfo;  // the entry shown

    void Setup(int32_t rank, const Pb::RankInfo* rankInfo);
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace Zestrun
