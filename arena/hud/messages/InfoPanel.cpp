/*
 * Turns kill events and server announcements into lines of the message list. Both handlers choose
 * a format from the text table, fill it in and pass it to appendMsg of the base, which does the
 * queueing and drawing. Subscriptions follow enabling and disabling, so events raised while the
 * panel is disabled leave no line.
 */
#include "arena/hud/messages/InfoPanel.h"

#include <string>

#include "arena/data/BulletInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(Zestrun::InfoPanel)

namespace Zestrun {

void InfoPanel::Reflect(engine::TypeBuilder<InfoPanel>& type) { type.Base<UIMessageList>(); }

void InfoPanel::OnEnabled() {
    NetworkManager* net = NetworkManager::I();
    net->OnKillEvent.Add({this, &InfoPanel::onKillEvent});
    net->OnInGameAnoncement.Add({this, &InfoPanel::onInGameAnoncement});
    m_Listening = true;
    // The base starts the removal routine here; without this call lines would leave only when
    // newer ones push them out.
    UIMessageList::OnEnabled();
}

void InfoPanel::OnDisabled() {
    if (!m_Listening) return;
    // Cleared before the manager checks, so the flag is reset even when there is no manager left
    // to unsubscribe from.
    m_Listening = false;
    if (NetworkManager::IsDestroy()) return;
    if (NetworkManager* net = NetworkManager::Live()) {
        net->OnKillEvent.Remove({this, &InfoPanel::onKillEvent});
        net->OnInGameAnoncement.Remove({this, &InfoPanel::onInGameAnoncement});
    }
}

void InfoPanel::onKillEvent(uint32_t victim, uint32_t killer, uint32_t gunType) {
    LobbyManager* room = LobbyManager::I();
    if (!room) return;
    const LobbyManager::LobbyPlayer* dead = room->GetLobbyPlayer(victim);
    const LobbyManager::LobbyPlayer* by = room->GetLobbyPlayer(killer);
    if (!dead || !by) return;
    std::string gunName;
    // An unknown gun does not stop the message; only an unknown killer or victim does.
    if (const auto gun = StaticResManager::GetInfoByID<BulletInfo>(static_cast<int32_t>(gunType)))
        gunName = TextResLang::get(TextResGroupEnum::Bullet, gun->m_DisplayNameId).value_or("");
    const std::string format = TextResLang::get(TextResGroupEnum::Text, 1).value_or("");
    // The format's {0} is the killer, {1} the victim and {2} the gun, the reverse of the event's
    // victim-first order.
    appendMsg(CompositeFormat::Format(format, by->m_NickName, dead->m_NickName, gunName));
}

void InfoPanel::onInGameAnoncement(std::shared_ptr<Pb::InGameAnoncement> msg) {
    if (!msg) return;
    int32_t index = 0;
    if (msg->msgtype() == 0) {
        index = 2;
    } else if (msg->msgtype() == 1) {
        switch (msg->intparam1()) {
            case 4: index = 3; break;
            case 8: index = 4; break;
            case 10: index = 5; break;
            default: return;
        }
    } else {
        return;
    }
    const std::string format = TextResLang::get(TextResGroupEnum::Text, index).value_or("");
    // Only text 2 receives the number as {1}; for type 1 the number has already served to pick the
    // text.
    appendMsg(index == 2 ? CompositeFormat::Format(format, msg->strparam1(), msg->intparam1())
                         : CompositeFormat::Format(format, msg->strparam1()));
}

}  // namespace Zestrun
