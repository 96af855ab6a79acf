/*
 * Prints what changed in the arena menu between two calls of Watch, by comparing the live panels
 * with the state kept in Watched. Watch goes from popups to the waiting room, the realtime
 * connect, the panel switch, the top bar and at last the lines of the shown panel. Most of this
 * waits until the shown panel has finished fading in, while popups, connects and a press that
 * opens the shop are looked at before that. Purchases and settings are deduced from changed
 * values, so a panel's first look just records its starting point.
 */
#include "ArenaMenuReport.h"

#include <cstdio>
#include <map>
#include <vector>

#include "arena/menus/home/UIIndexPanel.h"
#include "arena/menus/panels/UICharListPanel.h"
#include "arena/menus/team/UINoticePanel.h"
#include "arena/menus/team/UITeamBattlePanel.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UIMainScene.h"
#include "engine/ui/EventSystem.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "ui/popups/arena/ZestrunConfirmPanel.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace {

// The memory from one look to the next. Fields are updated even when nothing is printed, because a
// stale value would make a later look report a change that did not happen then.
struct Watched {
    engine::Ref<Zestrun::UIFadePanel> readyPanel;    // the panel last reported shown
    engine::Ref<Zestrun::UITopBarObj> bar;           // the bar last described
    std::string barLine;                             // its last line
    std::string homeLine, nameLine, charLine;         // the last home, name and cell lines
    size_t unlocked = 0;                             // unlocked ids seen on the list
    int32_t cash = -1, gold = -1;                    // the counters seen on the shop
    std::vector<float> settings;                     // the settings seen on their panel
    std::string lastShowing;                         // the navigator's target last seen
    uint64_t generation = 0;                         // the realtime client's last connection seen
    engine::Ref<Zestrun::PopupBasePanel> hub;        // the arena popup hub last looked at
    std::map<std::string, bool> popupShown;          // its popups' states then, by name
    uint32_t invite = 0;                             // the invitation last reported (0: card hidden)
    engine::Ref<Zestrun::UITeamBattlePanel> room;    // the waiting room shown, none when hidden
    std::string roomLine, friendsLine, matchingLine; // its last lines
};
engine::Static<Watched> s_Watched;

bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
const char* OnOff(bool on) { return on ? "on" : "off"; }

// The main bar has no title or back button in its line. Otherwise the line reads, for example,
// topbar: title "Shop" back=on coins=on.
std::string BarLine(const Zestrun::UITopBarObj& bar) {
    const bool coins = Active(bar.m_CoinObj);
    if (Active(bar.m_MainBar)) return std::string("topbar: main coins=") + OnOff(coins);
    const std::string title = bar.m_Title ? bar.m_Title->text() : std::string();
    return "topbar: title \"" + engine::Log::EscapeForLine(title) + "\" back=" + OnOff(Active(bar.m_BackBtn)) +
           " coins=" + OnOff(coins);
}

// The name of the object selected by the last press, or "".
std::string PressedParent() {
    // The result is the name of the selected object's parent: the pressed button sits inside a
    // cell or offer, and it is that outer object whose name carries the number.
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* go = events ? events->currentSelectedGameObject() : nullptr;
    engine::Transform* parent = go ? go->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetName() : std::string();
}

// The number after a cell's "<kind> " prefix, or "?".
std::string CellNumber(const std::string& name, const std::string& kind) {
    // With kind "Char" the prefix "Char " is five characters long, so "Char 12" gives "12"; a name
    // without the prefix gives "?".
    return name.rfind(kind + " ", 0) == 0 ? name.substr(kind.size() + 1) : std::string("?");
}

std::string Counters(const Zestrun::NetPlayerInfo& p) {
    return "Goldcoin " + std::to_string(p.Goldcoin) + " Cash " + std::to_string(p.Cash);
}

// Builds one line from the cells that hold a record, such as "charlist: 10001:selected
// 10002:locked:gold:500". Without a list, or with no filled cell, it stays the bare "charlist:",
// which PanelLines checks for.
std::string CellsLine(const Zestrun::UICharListPanel& panel) {
    std::string line = "charlist:";
    Zestrun::LoopVerticalScrollRect* list = panel.m_ScrollRect.Get();
    if (!list) return line;
    for (const auto& ref : list->cells()) {
        const auto* cell = dynamic_cast<const Zestrun::UICharListSlot*>(ref.Get());
        const Zestrun::CharInfo* info = cell ? cell->Record() : nullptr;
        if (!info) continue;
        line += " " + std::to_string(info->charInfoId) + ":";
        if (!cell->IsOwned())
            line += std::string("locked:") + (info->unlockCostType_GoldCoin ? "gold:" : "coin:") + std::to_string(info->unlockCost);
        else
            line += cell->IsSelected() ? "selected" : "owned";
    }
    return line;
}

std::string Level(float v) {
    char buf[32];
    // %g drops trailing zeros, so 1 prints as "1" and 0.5 as "0.5".
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// The home, character list, shop and settings lines of the panel shown.
void PanelLines(Watched& w, Zestrun::UIFadePanel* shown, bool newlyShown, const ArenaMenuReport::Printer& print) {
    // The home page and character list are recognised by type, the shop and settings by object
    // name. Those that need the player or the configuration are skipped while it is absent.
    Zestrun::InventoryNet* inventory = Zestrun::InventoryNet::I();
    const Zestrun::NetPlayerInfo* player = inventory ? inventory->playerInfo.get() : nullptr;
    Zestrun::GameConfigManager* config = Zestrun::GameConfigManager::I();
    const std::string name = shown->gameObject()->GetName();
    if (auto* home = dynamic_cast<Zestrun::UIIndexPanel*>(shown)) {
        const std::string line = "home: mode " + std::to_string(int(home->m_GameModeIndex)) + " top " +
                                 (home->m_TopScoreText ? home->m_TopScoreText->text() : std::string("-")) +
                                 " reddot=" + OnOff(Active(home->m_UnlockCharRedPoint));
        if (newlyShown || line != w.homeLine) print(line);
        w.homeLine = line;
        // An emptied field is remembered too, so typing the same name again after clearing it
        // prints it again.
        const std::string typed = home->m_InputText ? home->m_InputText->text() : std::string();
        if (!typed.empty() && typed != w.nameLine) print("home: name " + engine::Log::EscapeForLine(typed));
        w.nameLine = typed;
    } else if (auto* list = dynamic_cast<Zestrun::UICharListPanel*>(shown)) {
        const size_t unlocked = config ? config->m_UnlockCharOrder.size() : 0;
        // A purchase shows as growth of the unlock order, whose last entry is the newest id.
        // Growth also means the list is not empty, so back() is valid. Two unlocks between looks
        // give one line, for the later one.
        if (!newlyShown && unlocked > w.unlocked && player && config)
            print("charlist: bought " + std::to_string(config->m_UnlockCharOrder.back()) + " " + Counters(*player));
        w.unlocked = unlocked;
        const std::string line = CellsLine(*list);
        // A list whose cells are not filled yet prints nothing, but its bare line is stored, so
        // the first filled line differs from it and prints.
        if (line != "charlist:" && (newlyShown || line != w.charLine)) print(line);
        w.charLine = line;
    } else if (name == "ShopPanel" && player) {
        // A purchase shows as a change of either counter while the shop stays open; the offer's
        // number comes from the button pressed last.
        if (!newlyShown && (player->Cash != w.cash || player->Goldcoin != w.gold))
            print("shop: bought offer " + CellNumber(PressedParent(), "Offer") + " " + Counters(*player));
        w.cash = player->Cash;
        w.gold = player->Goldcoin;
    } else if (name == "SettingPanel" && config) {
        // The position in this array is also the index into the remembered settings, so both must
        // keep the same order.
        const std::pair<const char*, float> now[] = {
            {Zestrun::GameConfigManager::BGM_AUDIO_KEY, config->BGMLevel->Value()},
            {Zestrun::GameConfigManager::SFX_AUDIO_KEY, config->SFXLevel->Value()},
            {Zestrun::GameConfigManager::JOYSTICK_KEY, float(config->JoystickMode->Value())},
            {Zestrun::GameConfigManager::AUTOAIM_KEY, float(config->AutoAimMode->Value())},
            {Zestrun::GameConfigManager::OUTLINE_KEY, float(config->OutlineMode->Value())}};
        // On a new showing the values are only taken over; from the next look on, a setting that
        // moved prints by its key.
        if (newlyShown || w.settings.size() != std::size(now)) w.settings.assign(std::size(now), 0.0f);
        for (size_t i = 0; i < std::size(now); ++i) {
            if (!newlyShown && now[i].second != w.settings[i]) print(std::string("setting: ") + now[i].first + " " + Level(now[i].second));
            w.settings[i] = now[i].second;
        }
    }
}

// The arena hub's popups that became displayed since the last look.
void WatchPopups(Watched& w, const ArenaMenuReport::Printer& print) {
    Zestrun::PopupBasePanel* hub = Zestrun::PopupBasePanel::Instance();
    // Another hub starts with no remembered states, so popups it already displays are reported.
    if (hub != w.hub.Get()) {
        w.hub = engine::Ref<Zestrun::PopupBasePanel>(hub);
        w.popupShown.clear();
    }
    if (!hub) return;
    for (const auto& [name, ref] : hub->m_PopupDict) {
        Zestrun::PopupBase* popup = ref.Get();
        const bool shown = popup && popup->IsDisplay();
        // A name not seen before starts as hidden. Closing a popup prints nothing but is stored,
        // so its next opening prints again.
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
    // Ids are joined with commas and no spaces: members 7 and 9 give "7,9", and an empty list
    // gives "none".
    for (const auto& m : members) out += (out.empty() ? "" : ",") + std::to_string(m.id());
    return out.empty() ? "none" : out;
}

// The invitation card and the waiting room of the menu.
void WatchTeam(Watched& w, Zestrun::UIMainScene& menu, const ArenaMenuReport::Printer& print) {
    auto* notice = dynamic_cast<Zestrun::UINoticePanel*>(menu.GetFadePanel("NoticePanel"));
    const Zestrun::UINoticeInvitePanel* card = notice ? notice->m_InvitePanel.Get() : nullptr;
    // A hidden card counts as invitation 0. That resets the memory, so the same invitation prints
    // again if the card returns after a look that found it hidden.
    const uint32_t invite =
        card && notice->gameObject()->activeInHierarchy() ? card->m_InviteJoinWaitingRoom.id() : 0;
    if (invite != w.invite && invite != 0) print("overlay: NoticePanel invite " + std::to_string(invite));
    w.invite = invite;

    auto* room = dynamic_cast<Zestrun::UITeamBattlePanel*>(menu.GetFadePanel("TeamBattlePanel"));
    // Forgetting the room while it is hidden makes its next appearance count as a new showing,
    // even if it is the same object.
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
        // These must match, character for character, what the code above builds for an empty room;
        // otherwise an empty room would print lines on opening.
        w.roomLine = "team: room 0 members none leader=off start=off";
        w.friendsLine = "team: friends 0 selected 0";
        w.matchingLine = "team: matching off";
    }
    // The pairs hold pointers, so although the loop copies each pair, the assignment still reaches
    // the remembered line in Watched.
    for (auto [line, last] : {std::pair{&roomLine, &w.roomLine}, std::pair{&friendsLine, &w.friendsLine},
                              std::pair{&matchingLine, &w.matchingLine}}) {
        if (*line != *last) print(*line);
        *last = *line;
    }
}

}  // namespace

// Meant to be called repeatedly: a change that is undone again between two calls goes unseen.
void ArenaMenuReport::Watch(const Printer& print) {
    Watched& w = *s_Watched;
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // Done ahead of the early return below, so popups are reported even while no panel is shown or
    // one is still fading.
    WatchPopups(w, print);
    // The settled waiting room's changes come before the connect they lead to.
    if (Zestrun::UIMainScene* menu = Zestrun::UIMainScene::Instance();
        menu && menu->m_ShowingPanel && menu->m_ShowingPanel.Get() == w.readyPanel.Get() &&
        menu->m_ShowingPanel->m_IsReadyFade())
        WatchTeam(w, *menu, print);

    // The realtime client's connect frame, as its connect queued it.
    if (Zestrun::NetworkManager* net = Zestrun::NetworkManager::Live(); net && net->Generation() != w.generation) {
        // Stored even if no host is registered, so such a connection is passed over and not
        // reported later.
        w.generation = net->Generation();
        if (Zestrun::IArenaHost* host = Zestrun::ArenaSeam::Host()) {
            const Zestrun::IArenaHost::PlayerRecord player = host->PlayerInfo();
            print("match: connect mode " + std::to_string(uint32_t(net->m_Mode)) + " name " +
                  engine::Log::EscapeForLine(player.Nickname) + " char " + std::to_string(player.CharInfoId) +
                  " matching " + std::to_string(host->StartMatchingId()));
        }
    }

    Zestrun::UIMainScene* menu = Zestrun::UIMainScene::Instance();
    Zestrun::UIFadePanel* shown = menu ? menu->m_ShowingPanel.Get() : nullptr;
    // A character cell's press that opened the shop (the switch is seen at once).
    const std::string showing = shown ? shown->gameObject()->GetName() : std::string();
    // This precedes the fade check because the press must be read while the list's button is still
    // the selected object. Remembering the target at once makes the switch print a single time.
    if (showing == "ShopPanel" && w.lastShowing == "CharListPanel")
        print("charlist: press " + CellNumber(PressedParent(), "Char") + " \u2192 ShopPanel");
    w.lastShowing = showing;
    // A panel in mid-fade leaves the last settled one remembered. With none shown it is cleared,
    // so the same panel coming back counts as a new screen.
    if (!shown || !shown->m_IsReadyFade()) {
        if (!shown) w.readyPanel = {};
        return;
    }
    const bool newlyShown = shown != w.readyPanel.Get();
    if (newlyShown) {
        w.readyPanel = engine::Ref<Zestrun::UIFadePanel>(shown);
        print("screen: " + scene + "/" + shown->gameObject()->GetName());
    }
    // For a panel that was already settled this repeats the look above and normally finds nothing
    // new. For a new one it is the first look, placed after the screen line so that the output
    // names the screen first.
    WatchTeam(w, *menu, print);
    if (Zestrun::UITopBarObj* bar = menu->m_TopBarObj.Get()) {
        const std::string line = BarLine(*bar);
        // A different bar object prints its line even when the text is the same as before.
        if (bar != w.bar.Get() || line != w.barLine) {
            w.bar = engine::Ref<Zestrun::UITopBarObj>(bar);
            w.barLine = line;
            print(line);
        }
    }
    // Last, so that a new panel's own lines follow its screen and top bar lines.
    PanelLines(w, shown, newlyShown, print);
}
