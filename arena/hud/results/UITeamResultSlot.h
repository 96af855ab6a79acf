#pragma once
// Zestrun::UITeamResultSlot — a row of the team result list: a
// Pb::RankInfo with name, score and face (the own entry in cyan without a
// like button). SetWinBg marks the first row of the winners' tab as MVP
// and gives every row of the losers' tab its lose background. Like does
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

class UITeamResultSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UITeamResultSlot)
public:
    engine::Ref<engine::UIText> m_PlayerName;
    engine::Ref<engine::UIText> m_RankingScore;
    engine::Ref<engine::Button> m_LikeBtn;
    engine::Ref<engine::GameObject> m_MvpIcon;
    engine::Ref<engine::GameObject> m_LoseBg;
    engine::Ref<engine::Image> m_PlayerIcon;

    void SetupSlot(std::any slotData) override;
    void SetWinBg(bool isWin);
    void OnLikeBtnPress() {}
};

}  // namespace Zestrun
