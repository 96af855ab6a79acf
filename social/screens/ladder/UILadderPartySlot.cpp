/*
 * Copies one side's record into the widgets of its row, with each widget looked up separately so
 * that a missing one leaves the others working. A call rewrites the whole row, so nothing of an
 * earlier side remains.
 */
#include "social/screens/ladder/UILadderPartySlot.h"

#include <string>

#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/widgets/UICharLadderRankImage.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "ui/widgets/UIFaceIcon.h"

BD_REGISTER_TYPE(UILadderPartySlot)

void UILadderPartySlot::Reflect(engine::TypeBuilder<UILadderPartySlot>& type) {
    type.Base<engine::Component>()
        .Field("m_PlayerName", &UILadderPartySlot::m_PlayerName)
        .Field("m_LadderRank", &UILadderPartySlot::m_LadderRank)
        .Field("m_LeaderFace", &UILadderPartySlot::m_LeaderFace)
        .Field("m_MemberFaceOne", &UILadderPartySlot::m_MemberFaceOne)
        .Field("m_MemberFaceTwo", &UILadderPartySlot::m_MemberFaceTwo)
        .Field("m_HelperFace", &UILadderPartySlot::m_HelperFace)
        .Field("m_BattlePoint", &UILadderPartySlot::m_BattlePoint);
}

void UILadderPartySlot::SetInfo(const std::shared_ptr<FriendAttrib>& target) {
    // Gives null for a missing record as well as for a short party: with two characters, member(1)
    // is the second and member(2) is null.
    const auto member = [&](size_t i) {
        return target && target->m_PartyList.size() > i ? target->m_PartyList[i] : nullptr;
    };
    ladder_ui::SetText(m_PlayerName, target ? target->m_PlayerName : std::string());
    if (UICharLadderRankImage* badge = m_LadderRank.Get()) badge->SetByLadderRank(target ? target->m_PlayerLadderRank : 0);
    // The face icon is cleared by an explicit Reset, whereas the boxes below are cleared by
    // handing them a null character.
    if (UIFaceIcon* face = m_LeaderFace.Get()) {
        if (const std::shared_ptr<CharAttrib> leader = member(0))
            face->SetCharAttrib(leader.get());
        else
            face->Reset();
    }
    if (UICharDragBox* box = m_MemberFaceOne.Get()) box->SetByCharAttrib(member(1));
    if (UICharDragBox* box = m_MemberFaceTwo.Get()) box->SetByCharAttrib(member(2));
    if (UICharDragBox* box = m_HelperFace.Get()) box->SetByCharAttrib(target ? target->m_HelperAttrib : nullptr);
    // Shows the total stored in the record; it is not summed from the characters here, and reads 0
    // without a record.
    ladder_ui::SetText(m_BattlePoint, std::to_string(target ? target->m_RefBattlePoint : 0));
}
