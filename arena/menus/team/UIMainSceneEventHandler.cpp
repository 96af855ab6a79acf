/*
 * Turns three lobby results into menu actions while the component is enabled. Each handler decodes
 * its payload through LobbyResult and stops if that fails. An invitation joins the shared queue
 * and opens the notice panel, a join opens the team panel and is passed on as an event, and a
 * failure can show a popup.
 */
#include "arena/menus/team/UIMainSceneEventHandler.h"

#include <any>
#include <climits>
#include <string>

#include "arena/menus/team/LobbyRequestSink.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "foundation/events/EventManager.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/pb.pb.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

BD_REGISTER_TYPE(Zestrun::UIMainSceneEventHandler)

namespace Zestrun {

namespace {
constexpr uint32_t kFailPopupShow = 1;  // FailResultAction.Action that shows a popup

// Text `index` of the Popup group; one the table lacks gives the table's
// missing-text form, with a warning (an index past 32 bits signed included).
std::string PopupText(uint32_t index) {
    LanguageString* table = TextResLang::textResInstance->Get();
    // The range is tested before the cast, which would otherwise turn a large index negative. Such
    // an index falls back like a missing text: 7 without a text gives "TEXT_Popup_7".
    const std::string* text =
        table && index <= INT32_MAX
            ? table->FindText(static_cast<int32_t>(TextResGroupEnum::Popup), static_cast<int32_t>(index))
            : nullptr;
    if (text) return *text;
    engine::Log::Warning("FAIL_POPUP: no Popup text " + std::to_string(index));
    return "TEXT_Popup_" + std::to_string(index);
}
}  // namespace

void UIMainSceneEventHandler::Reflect(engine::TypeBuilder<UIMainSceneEventHandler>& type) {
    type.Base<engine::Component>();
}

// Every callback added here needs its equal in OnDisabled, or the hub would keep one bound to a
// disabled component.
void UIMainSceneEventHandler::OnEnabled() {
    EventManager* hub = EventManager::I();
    hub->AddHandler(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK,
                    EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnInviteJoinWaitingRoom));
    hub->AddHandler(RetCode::JOIN_WAITING_ROOM_ACK,
                    EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnJoinWaitingRoom));
    hub->AddHandler(RetCode::FAIL_POPUP, EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnFailPopup));
}

void UIMainSceneEventHandler::OnDisabled() {
    // With the hub already destroyed there is nothing left to unregister from.
    if (EventManager::IsDestroy()) return;
    EventManager* hub = EventManager::I();
    hub->RemoveHandler(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK,
                       EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnInviteJoinWaitingRoom));
    hub->RemoveHandler(RetCode::JOIN_WAITING_ROOM_ACK,
                       EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnJoinWaitingRoom));
    hub->RemoveHandler(RetCode::FAIL_POPUP,
                       EventManager::RetInfoCallback(this, &UIMainSceneEventHandler::OnFailPopup));
}

void UIMainSceneEventHandler::OnInviteJoinWaitingRoom(const Pb::RetInfo& retInfo) {
    pb::InviteJoinWaitingRoom invite;
    if (!LobbyResult(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK, retInfo, invite)) return;
    auto& queue = *RuntimeDataManager::InviteJoinRoomQueue;
    // A repeat of an invitation still in the queue is dropped and does not open the notice again;
    // once it has left the queue, the same id is accepted anew.
    for (const pb::InviteJoinWaitingRoom& queued : queue)
        if (queued.id() == invite.id()) return;
    // Queued before the panel opens, and also when there is no scene, so the invitation is not
    // lost.
    queue.push_back(std::move(invite));
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowOverlayPanel("NoticePanel");
}

void UIMainSceneEventHandler::OnJoinWaitingRoom(const Pb::RetInfo& retInfo) {
    pb::JoinWaitingRoom join;
    if (!LobbyResult(RetCode::JOIN_WAITING_ROOM_ACK, retInfo, join)) return;
    // The panel comes before the event; a listener that registers while the panel is being shown
    // would miss the event in the reverse order.
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel("TeamBattlePanel", true);
    // The decoded message serves only as a check: the event carries a copy of the raw RetInfo,
    // which a listener has to decode itself.
    EventManager::I()->TriggerEvent(kJoinWaitingRoomKey, std::any(retInfo));
}

void UIMainSceneEventHandler::OnFailPopup(const Pb::RetInfo& retInfo) {
    pb::FailResultAction fail;
    if (!LobbyResult(RetCode::FAIL_POPUP, retInfo, fail)) return;
    if (fail.action() != kFailPopupShow) return;
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return;
    // param1 is the index of the message in the Popup text group.
    hub->Confirm(PopupText(fail.param1()), {}, "", "", engine::TextAnchor::MiddleCenter);
}

}  // namespace Zestrun
