/*
 * Works through the invitation queue one entry at a time. Becoming enabled binds the front entry
 * to the card, and the card's callbacks lead back here to remove it. The entry stays queued while
 * it is shown, so the queue's front and the card's content must stay in step.
 */
#include "arena/menus/team/UINoticePanel.h"

#include "arena/menus/team/LobbyRequestSink.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UINoticePanel)

namespace Zestrun {

void UINoticePanel::Reflect(engine::TypeBuilder<UINoticePanel>& type) {
    type.Base<UIFadePanel>().Field("m_InvitePanel", &UINoticePanel::m_InvitePanel);
}

void UINoticePanel::OnEnabled() {
    if (RuntimeDataManager::InviteJoinRoomQueue->empty()) {
        gameObject()->SetActive(false);
        return;
    }
    SetupPanel();
}

void UINoticePanel::SetupPanel() {
    UINoticeInvitePanel* card = m_InvitePanel.Get();
    auto& queue = *RuntimeDataManager::InviteJoinRoomQueue;
    if (!card || queue.empty()) return;
    // Both callbacks are in place before the card is filled.
    card->m_OkCallback = engine::Delegate<void(pb::InviteJoinWaitingRoom)>(this, &UINoticePanel::OnInviteOk);
    card->m_CloseCallback = engine::Delegate<void()>(this, &UINoticePanel::CloseImediatly);
    card->Setup(queue.front());
}

void UINoticePanel::OnInviteOk(pb::InviteJoinWaitingRoom invite) {
    // Closing first takes this invitation off the queue; the room Id below comes from the by-value
    // parameter, not from the queue.
    CloseImediatly();
    pb::CmdConfirmJoinWaitingRoom confirm;
    confirm.set_waitingroomid(invite.waitingroomid());
    LobbyRequestSink::Drop(confirm);
}

void UINoticePanel::CloseImediatly() {
    auto& queue = *RuntimeDataManager::InviteJoinRoomQueue;
    if (!queue.empty()) queue.pop_front();
    // Nothing here calls SetupPanel for the next entry: OnEnabled does that when the overlay
    // becomes active again, so it must be inactive first. With A and B queued, closing A removes
    // it, hides the overlay and fades in for B.
    gameObject()->SetActive(false);
    if (!queue.empty()) FadeInPanel(DEFAULT_FADE_SPEED);
}

}  // namespace Zestrun
