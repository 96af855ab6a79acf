#pragma once
// ArenaHudReport — what the arena match's HUD shows, printed as it changes
// (scene ArenaMatch, on the match report's object, kept across loads):
//   hud: bgm <clip>                       the music the battle scene plays, once per battle scene
//   hud: level <level text> bar <f.ff>    the level bar's text or fill changed
//   skills: <slot>:<label> ...            the upgrade slots shown, once the panel has the own unit
//   radar: <index> shown face=<face>      another member's radar icon came on screen
//   radar: <index> hidden                 it left again
//   info: <line>                          each line the kill and notice list adds
//   chainkill: <killer> <victim> <streak> each kill-streak banner queued
//   clock: <mm:ss>                        the team clock's text, while it shows
//   teamscore: <text>                     the team score, after each ranking while it shows
// Members by index only; the names are those the panels show.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace engine {
class GameObject;
}

class ArenaHudReport : public engine::Component {
    BD_REFLECT_OBJECT(ArenaHudReport)
public:
    // After the radar clients' late frame, which place the icons.
    static constexpr int kClassOrder = 100;
    int ClassOrder() const override { return kClassOrder; }

protected:
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void Attach(engine::GameObject* hud);
    void ReportLevel(engine::GameObject* hud);
    void ReportSkills(engine::GameObject* hud);
    void ReportRadar();
    void ReportTeamPanel(engine::GameObject* hud);
    void OnRanks(std::shared_ptr<Pb::TopRankInfo> ranks);

    engine::Ref<engine::GameObject> m_Hud;  // the battle scene's HUD root the lines are of
    bool m_MusicTold = false;
    bool m_RanksHooked = false;
    bool m_Ranked = false;  // a ranking came since the last late frame
    std::string m_Level, m_Skills, m_Clock;  // what was last printed of each
    std::map<uint32_t, bool> m_RadarShown;
};
