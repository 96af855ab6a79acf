#pragma once
// Zestrun::UIResultRankingSlot — a row of the free-for-all result list: a
// Pb::RankInfo with its place mark (places 1-3, else the number), name,
// score and face. The own entry reads in orange without a like button.
// Items of another type are only kept by the base. Like and share do
// nothing.

#include <any>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UIResultRankingSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UIResultRankingSlot)
public:
    engine::Ref<engine::GameObject> m_No1_Icon;
    engine::Ref<engine::GameObject> m_No2_Icon;
    engine::Ref<engine::GameObject> m_No3_Icon;
    engine::Ref<engine::GameObject> m_OtherIcon;
    engine::Ref<engine::UIText> m_RankingNum;
    engine::Ref<engine::UIText> m_PlayerName;
    engine::Ref<engine::UIText> m_RankingScore;
    engine::Ref<engine::Button> m_LikeBtn;
    engine::Ref<engine::Image> m_PlayerIcon;

    void SetupSlot(std::any slotData) override;
    void SetupRanking();
    void OnLikeBtnPress() {}
    void OnShareBtnPress() {}
};

}  // namespace Zestrun
