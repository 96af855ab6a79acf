#include "ArenaMenuReport.h"

#include <map>

#include "arena/menus/team/UINoticePanel.h"
#include "arena/menus/team/UITeamBattlePanel.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "ui/popups/arena/ZestrunConfirmPanel.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace {

struct Watched {
    engine::Ref<Zestrun::UIFadePanel> readyPanel;    // the panel last reported shown
    engine::Ref<Zestrun::UITopBarObj> bar;           // the bar last described
    std::string barLine;                             // its last line
    engine::Ref<Zestrun::PopupBasePanel> hub;        // the arena popup hub last looked at
    std::map<std::string, bool> popupShown;          // its popups' states then, by name
    uint32_t invite = 0;                             // the invitation last reported (0: card hidden)
    engine::Ref<Zestrun::UITeamBattlePanel> room;    // the waiting room shown, none when hidden
    std::string roomLine, friendsLine, matchingLine; // its last lines
};
engine::Static<Watched> s_Watched;

bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string BarLine(const Zestrun::UITopBarObj& bar) {
    const bool coins = Active(bar.m_CoinObj);
    if (Active(bar.m_MainBar)) return std::string("topbar: main coins=") + OnOff(coins);
    const std::string title = bar.m_Title ? bar.m_Title->text() : std::string();
    return "topbar: title \"" + engine::Log::EscapeForLine(title) + "\" back=" + OnOff(Active(bar.m_BackBtn)) +
           " coins=" + OnOff(coins);
}

// The arena hub's popups that became displayed since the last look.
void WatchPopups(Watched& w, const ArenaMenuReport::Printer& print) {
    Zestrun::PopupBasePanel* hub = Zestrun::PopupBasePanel::Instance();
    if (hub != w.hub.Get()) {
        w.hub = engine::Ref<Zestrun::PopupBasePanel>(hub);
        w.popupShown.clear();
    }
    if (!hub) return;
    for (const auto& [name, ref] : hub->m_PopupDict) {
        Zestrun::PopupBase* popup = ref.Get();
        const bool shown = popup && popup->IsDisplay();
        bool& was = w.popupShown[name];
        if (shown && !was) {
            std::string line = "popup: " + name;
            if (auto* confirm = dynamic_cast<Zestrun::ConfirmPanel*>(popup); confirm && confirm->m_DescText)
                line += " \"" + engine::Log::EscapeForLine(confirm->m_DescText->text()) + "\"";
            print(line);
        }
        was = shown;
    }
}

std::string Ids(const std::vector<pb::OtherJoinWaitingRoom>& members) {
    std::string out;
    for (const auto& m : members) out += (out.empty() ? "" : ",") + std::to_string(m.id());
    return out.empty() ? "none" : out;
}

// The invitation card and the waiting room of the menu.
void WatchTeam(Watched& w, Zestrun::UIMainScene& menu, const ArenaMenuReport::Printer& print) {
    auto* notice = dynamic_cast<Zestrun::UINoticePanel*>(menu.GetFadePanel("NoticePanel"));
    const Zestrun::UINoticeInvitePanel* card = notice ? notice->m_InvitePanel.Get() : nullptr;
    const uint32_t invite =
        card && notice->gameObject()->activeInHierarchy() ? card->m_InviteJoinWaitingRoom.id() : 0;
    if (invite != w.invite && invite != 0) print("overlay: NoticePanel invite " + std::to_string(invite));
    w.invite = invite;

    auto* room = dynamic_cast<Zestrun::UITeamBattlePanel*>(menu.GetFadePanel("TeamBattlePanel"));
    if (!room || !room->gameObject()->activeInHierarchy()) {
        w.room = {};
        return;
    }
    const std::string roomLine = "team: room " + std::to_string(room->m_WaitingRoomId) + " members " +
                                 Ids(room->m_CachedRoommates) + " leader=" + OnOff(room->m_IsLeader) +
                                 " start=" + OnOff(room->m_BtnStart && room->m_BtnStart->gameObject()->activeSelf());
    const std::string friendsLine = "team: friends " + std::to_string(room->m_CachedOnlineInfos.size()) +
                                    " selected " + std::to_string(*Zestrun::UITeamBattlePanel::m_TempSelectedFriendId);
    const std::string matchingLine =
        room->m_IsMatching ? "team: matching " + std::to_string(room->m_StartMatchingId) : "team: matching off";
    if (room != w.room.Get()) {  // a new showing: its empty state is the starting point
        w.room = engine::Ref<Zestrun::UITeamBattlePanel>(room);
        w.roomLine = "team: room 0 members none leader=off start=off";
        w.friendsLine = "team: friends 0 selected 0";
        w.matchingLine = "team: matching off";
    }
    for (auto [line, last] : {std::pair{&roomLine, &w.roomLine}, std::pair{&friendsLine, &w.friendsLine},
                              std::pair{&matchingLine, &w.matchingLine}}) {
        if (*line != *last) print(*line);
        *last = *line;
    }
}

}  // namespace

void ArenaMenuReport::Watch(const Printer& print) {
    Watched& w = *s_Watched;
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    WatchPopups(w, print);

    Zestrun::UIMainScene* menu = Zestrun::UIMainScene::Instance();
    Zestrun::UIFadePanel* shown = menu ? menu->m_ShowingPanel.Get() : nullptr;
    if (!shown || !shown->m_IsReadyFade()) {
        if (!shown) w.readyPanel = {};
        return;
    }
    if (shown != w.readyPanel.Get()) {
        w.readyPanel = engine::Ref<Zestrun::UIFadePanel>(shown);
        print("screen: " + scene + "/" + shown->gameObject()->GetName());
    }
    WatchTeam(w, *menu, print);
    Zestrun::UITopBarObj* bar = menu->m_TopBarObj.Get();
    if (!bar) return;
    const std::string line = BarLine(*bar);
    if (bar != w.bar.Get() || line != w.barLine) {
        w.bar = engine::Ref<Zestrun::UITopBarObj>(bar);
        w.barLine = line;
        print(line);
    }
}
