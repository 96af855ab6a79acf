#pragma once
// UILadderPartySlot — one side of the ladder's battle-ready panel: the
// player's name, rank badge, leader face, the two members, the helper and
// the side's total battle point. Every display is optional; a side with
// fewer characters clears the boxes it does not fill.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class FriendAttrib;
class UICharDragBox;
class UICharLadderRankImage;
class UIFaceIcon;

class UILadderPartySlot : public engine::Component {
    BD_REFLECT_OBJECT(UILadderPartySlot)
public:
    engine::Ref<engine::UIText> m_PlayerName;       // the side's player name
    engine::Ref<UICharLadderRankImage> m_LadderRank;  // its rank badge
    engine::Ref<UIFaceIcon> m_LeaderFace;           // the first party member
    engine::Ref<UICharDragBox> m_MemberFaceOne;     // the second, cleared when there is none
    engine::Ref<UICharDragBox> m_MemberFaceTwo;     // the third, likewise
    engine::Ref<UICharDragBox> m_HelperFace;        // the helper, cleared without one
    engine::Ref<engine::UIText> m_BattlePoint;      // the side's battle point in decimal

    // Fills the side from the record; a null record clears it.
    void SetInfo(const std::shared_ptr<FriendAttrib>& targetAttrib);
};
