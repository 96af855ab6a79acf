/*
 * Fills one invitation card and reports its two buttons through callbacks that the owner assigns.
 * Setup stores the invitation and draws it; OnBtnOk later passes that stored copy back, so the
 * owner need not remember what was on the card.
 */
#include "arena/menus/team/UINoticeInvitePanel.h"

#include "arena/menus/team/TeamHeadIcon.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::UINoticeInvitePanel)

namespace Zestrun {

namespace {
constexpr int32_t kInviteText = 12;  // Text: "{0} invites you", the inviter's name as {0}
}  // namespace

void UINoticeInvitePanel::Reflect(engine::TypeBuilder<UINoticeInvitePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_HeadIcon", &UINoticeInvitePanel::m_HeadIcon)
        .Field("m_Msg", &UINoticeInvitePanel::m_Msg)
        .Method("OnBtnOk", &UINoticeInvitePanel::OnBtnOk)
        .Method("OnBtnClose", &UINoticeInvitePanel::OnBtnClose);
}

void UINoticeInvitePanel::Setup(const pb::InviteJoinWaitingRoom& invite) {
    m_InviteJoinWaitingRoom = invite;
    if (m_HeadIcon) m_HeadIcon->SetSprite(TeamHeadIcon(invite.charinfoid()));
    // The text lookup may find nothing, in which case an empty format is used.
    if (m_Msg)
        m_Msg->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Text, kInviteText).value_or(""),
                                               invite.nickname()));
}

void UINoticeInvitePanel::OnBtnOk() {
    // The callback takes the invitation by value, so its handler keeps its own copy even if the
    // card is set up again while it runs.
    if (m_OkCallback) m_OkCallback(m_InviteJoinWaitingRoom);
}

void UINoticeInvitePanel::OnBtnClose() {
    if (m_CloseCallback) m_CloseCallback();
}

}  // namespace Zestrun
