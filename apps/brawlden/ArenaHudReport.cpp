/*
 * Polls the battle HUD on late frames and prints a line when a text or state differs from the one
 * remembered. OnLateFrame looks up the HUD root and passes a new one to Attach, which drops the
 * old memory before the Report methods compare against it. Notice lines and kill-streak banners
 * arrive through callbacks that Attach sets on their panels. The ranking event merely raises a
 * flag, which the next late frame turns into a score line. OnDestroyed takes the callbacks and the
 * event handler off again.
 */
#include "ArenaHudReport.h"

#include <algorithm>
#include <cstdio>

#include "arena/hud/hud/SkillInfoPanel.h"
#include "arena/hud/hud/TopExpBar.h"
#include "arena/hud/hud/UITimeCountPanel.h"
#include "arena/hud/messages/ChainKillPanel.h"
#include "arena/hud/messages/InfoPanel.h"
#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Slider.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(ArenaHudReport)

namespace {

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

// Gives null both when the child is missing and when it lacks the component, so callers have a
// single pointer to test.
template <class T>
T* PanelAt(engine::GameObject* hud, const char* child) {
    engine::Transform* at = hud->transform()->Find(child);
    return at ? at->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void ArenaHudReport::Reflect(engine::TypeBuilder<ArenaHudReport>& type) { type.Base<engine::Component>(); }

void ArenaHudReport::OnLateFrame() {
    engine::GameObject* hud = engine::GameObject::Find("BattleUI");
    if (!hud) return;
    // A newly loaded battle scene brings another root object, which shows here as a different
    // pointer.
    if (hud != m_Hud.Get()) Attach(hud);
    if (!m_RanksHooked)
        if (Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live()) {
            // Tried again on later frames until a live client exists; the flag keeps the handler
            // from being added twice.
            link->OnRankDataChange.Add({this, &ArenaHudReport::OnRanks});
            m_RanksHooked = true;
        }
    if (!m_MusicTold)
        if (Zestrun::AudioMixerGroupManager* mixer = Zestrun::AudioMixerGroupManager::I())
            if (engine::AudioSource* music = mixer->m_AudioSource_BGM.Get(); music && music->clip() && music->isPlaying()) {
                m_MusicTold = true;
                Line("hud: bgm " + music->clip()->GetName());
            }
    ReportLevel(hud);
    ReportSkills(hud);
    ReportRadar();
    ReportTeamPanel(hud);
}

void ArenaHudReport::Attach(engine::GameObject* hud) {
    m_Hud = engine::Ref<engine::GameObject>(hud);
    m_MusicTold = false;
    // With the memory empty, the new HUD's first texts print even if they equal the last ones of
    // the previous battle.
    m_Level.clear(), m_Skills.clear(), m_Clock.clear();
    m_RadarShown.clear();
    if (auto* info = PanelAt<Zestrun::InfoPanel>(hud, "Info"))
        info->m_OnLineAdded = [](const std::string& line) { Line("info: " + line); };
    if (auto* banner = PanelAt<Zestrun::ChainKillPanel>(hud, "ChainKill"))
        banner->m_OnRecordQueued = [](const Zestrun::ChainKillPanel::Record& record) {
            Line("chainkill: " + record.KillerPlayerName + " " + record.DiePlayerName + " " +
                 std::to_string(record.ChainKillCount));
        };
}

void ArenaHudReport::ReportLevel(engine::GameObject* hud) {
    const auto* bar = PanelAt<Zestrun::TopExpBar>(hud, "ExpBar");
    if (!bar || !bar->m_LevelTxt || !bar->m_ExpBar) return;
    char fill[16];
    // The fill is rounded before it is compared, so a move from 0.501 to 0.504 prints nothing:
    // both read "0.50".
    std::snprintf(fill, sizeof fill, "%.2f", bar->m_ExpBar->value());
    const std::string now = "hud: level " + bar->m_LevelTxt->text() + " bar " + fill;
    if (now != m_Level) Line(m_Level = now);
}

void ArenaHudReport::ReportSkills(engine::GameObject* hud) {
    const auto* panel = PanelAt<Zestrun::SkillInfoPanel>(hud, "SkillSlots");
    if (!panel || !panel->m_Unit) return;  // not yet drawn for the own unit
    std::string now = "skills:";
    // The slot and label lists are walked by one index, so the shorter one sets the limit.
    const size_t n = std::min(panel->m_SkillSlotList.size(), panel->m_LevelTxtList.size());
    for (size_t i = 0; i < n; ++i) {
        const engine::GameObject* slot = panel->m_SkillSlotList[i].Get();
        const engine::UIText* label = panel->m_LevelTxtList[i].Get();
        // Hidden slots are left out but keep their number: with slots 0 and 2 active the line
        // reads "skills: 0:<label> 2:<label>".
        if (slot && slot->activeSelf()) now += " " + std::to_string(i) + ":" + (label ? label->text() : "");
    }
    if (now != m_Skills) Line(m_Skills = now);
}

void ArenaHudReport::ReportRadar() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::IsDestroy() ? nullptr : Zestrun::LobbyManager::I();
    if (!room) return;
    for (const auto& [index, member] : room->m_LobbyPlayerMap) {
        if (index == room->PlayerIndex || !member) continue;
        const Zestrun::DummyUnit* unit = member->m_Unit.Get();
        const auto* client = unit ? unit->gameObject()->GetComponentInChildren<Zestrun::UIUnitRadarClient>(true) : nullptr;
        const Zestrun::UIUnitRadarIcon* icon = client ? client->m_RadarObjectInst.Get() : nullptr;
        const bool shown = icon && icon->gameObject()->activeInHierarchy();
        // An index seen for the first time starts as false, so a member whose icon is hidden from
        // the start prints nothing.
        bool& was = m_RadarShown[index];
        if (shown == was) continue;
        was = shown;
        if (shown)
            Line("radar: " + std::to_string(index) + " shown face=" +
                 engine::TypeOf<Zestrun::UIUnitRadarIcon::RADAR_DIRECTION>()->EnumName(static_cast<int64_t>(icon->m_OldDir)));
        else
            Line("radar: " + std::to_string(index) + " hidden");
    }
}

void ArenaHudReport::ReportTeamPanel(engine::GameObject* hud) {
    // Taken and cleared before the panel is tested, so a ranking that comes while the panel is
    // hidden is dropped and not printed late.
    const bool ranked = m_Ranked;
    m_Ranked = false;
    const auto* panel = PanelAt<Zestrun::UITimeCountPanel>(hud, "TimeCount");
    if (!panel || !panel->gameObject()->activeInHierarchy()) return;
    if (panel->m_TimeCountText && panel->m_TimeCountText->text() != m_Clock)
        Line("clock: " + (m_Clock = panel->m_TimeCountText->text()));
    if (ranked && panel->m_WinScoreText) Line("teamscore: " + panel->m_WinScoreText->text());
}

// The ranking's content is not used, as the score is read from the panel's text. Several rankings
// between two late frames give one line.
void ArenaHudReport::OnRanks(std::shared_ptr<Pb::TopRankInfo>) { m_Ranked = true; }

void ArenaHudReport::OnDestroyed() {
    // Removal needs the same object and method pair that was added, and is skipped if the handler
    // was never hooked or no client is live.
    if (m_RanksHooked)
        if (Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live())
            link->OnRankDataChange.Remove({this, &ArenaHudReport::OnRanks});
    if (engine::GameObject* hud = m_Hud.Get()) {
        if (auto* info = PanelAt<Zestrun::InfoPanel>(hud, "Info")) info->m_OnLineAdded = nullptr;
        if (auto* banner = PanelAt<Zestrun::ChainKillPanel>(hud, "ChainKill")) banner->m_OnRecordQueued = nullptr;
    }
}
