/*
 * Fills a friend row from a shared friend record and forwards its press to the owner. The row
 * never marks itself as selected: it only clears the mark when it gets a friend, and the owner
 * turns it on through IsSelected.
 */
#include "social/screens/friends/UIFriendSelectBox.h"

#include <string>

#include "foundation/util/Util.h"
#include "profile/records/CharAttrib.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/offline/NameRules.h"

BD_REGISTER_TYPE(UIFriendSelectBox)

void UIFriendSelectBox::Reflect(engine::TypeBuilder<UIFriendSelectBox>& type) {
    type.Base<engine::Component>()
        .Field("m_FaceIcon", &UIFriendSelectBox::m_FaceIcon)
        .Field("m_RankBase", &UIFriendSelectBox::m_RankBase)
        .Field("m_LevelText", &UIFriendSelectBox::m_LevelText)
        .Field("m_NameText", &UIFriendSelectBox::m_NameText)
        .Field("m_BPText", &UIFriendSelectBox::m_BPText)
        .Field("m_SelectedMask", &UIFriendSelectBox::m_SelectedMask)
        .Method("OnFriendDetailPressed", &UIFriendSelectBox::OnFriendDetailPressed);
}

void UIFriendSelectBox::SetFriendAttrib(std::shared_ptr<FriendAttrib> friendAttrib) {
    m_TargetAttrib = std::move(friendAttrib);
    // A null friend takes the fallback of every display below, rank 0 and empty texts included, so
    // a reused row keeps nothing of the friend before.
    const FriendAttrib* shown = m_TargetAttrib.get();
    if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetCharAttrib(shown ? shown->m_LeaderAttrib().get() : nullptr);
    if (UICharLadderRankImage* rank = m_RankBase.Get()) rank->SetByLadderRank(shown ? shown->m_PlayerLadderRank : 0);
    if (engine::UIText* level = m_LevelText.Get()) level->SetText(shown ? std::to_string(shown->m_PlayerLevel) : "");
    // Only the test works on the stripped name: "a b" is tested as "ab" but, when it passes, is
    // shown as "a b".
    if (engine::UIText* name = m_NameText.Get())
        name->SetText(!shown ? std::string() : IsBanNamePass(shown->m_PlayerName) ? shown->m_PlayerName : kBannedName);
    if (engine::UIText* bp = m_BPText.Get()) bp->SetText(shown ? std::to_string(shown->m_RefBattlePoint) : "");
    IsSelected(false);
}

void UIFriendSelectBox::OnFriendDetailPressed() {
    // The row passes itself, so one handler can serve a whole list of rows.
    if (onDetailPressed) onDetailPressed(this);
}

bool UIFriendSelectBox::IsBanNamePass(std::string_view name) {
    return NameRules::IsBanNamePass(Util::ReplaceWhitespace(name));
}

void UIFriendSelectBox::IsSelected(bool selected) {
    // The flag is kept even when the row has no mask to show it.
    m_IsSelected = selected;
    if (engine::GameObject* mask = m_SelectedMask.Get()) mask->SetActive(selected);
}
