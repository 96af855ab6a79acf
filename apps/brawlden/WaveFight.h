#pragma once
// WaveFight — the wave sample: a party of three against a wave of thirty on
// the arena floor, among the stage's destructibles, traps, rock and cannon.
//
// At start it places the party (the leader steered through the battle
// screen's input hub by the stick driver, two guests that follow it under
// the computer's control) and the wave (grunts, shooters that read their
// target's actions, a boss with a wind-up skill), then prints each kill as
// it happens. The fight ends when the wave or the party is gone, or when
// the run's time is up; the last line says which:
//   wave: <won|lost|time> at <t> s, kills <k>/30, party HP <h>/<max>
// followed by what a FightWatch saw of the computer-driven units: a line for
// each unit that stalled, then their count and the share of the time with a
// living target that the units spent attacking:
//   wave: stalled <name> (<walk|no shot>) at <t> s
//   wave: stalled units <n>
//   wave: attacking <p> %
// and the party's foot dust (emitters made, template switches, physics
// steps emitting):
//   fx: dust emitters <e> switches <n> emitting-steps <s>
// the party's after-image trails (t trails whose template keeps k each,
// the weapon ribbons' samples, after-images live, spare and made), the
// leader's weapon glow (its emission rate and the player's level tier)
// and the gem wing it shows (-1 for none):
//   fx: trails <t> size <k> ribbons <samples> after-images live <l> spare <c> made <m>
//   fx: glow slot 0 rate <r> tier <q>
//   fx: wing <i>
// The leader may be given items (definition, slot, mod level, sockets)
// before its model is dressed.
// Everything runs on simulated time and engine::Random, so runs repeat.

#include <vector>

#include "FightWatch.h"
#include "combat/data/NPCAiInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class AbstractWeaponOnHand;
namespace engine {
class Camera;
}
class CharInfo;
class InvItemInfo;
class WeaponOnHandCategory;
class IAttacker;
class NPCInfo;
class SkillInfo;
class StickDriver;
class Unit;

class WaveFight : public engine::Component {
    BD_REFLECT_OBJECT(WaveFight)
public:
    // An item the leader wears from the start.
    struct LeaderItem {
        BD_REFLECT_RECORD(LeaderItem)
        engine::Ref<InvItemInfo> item;                  // the definition
        int32_t slot = 0;                               // equipment slot (0: the weapon)
        int32_t modLevel = 1;                           // upgrade level
        std::vector<engine::Ref<InvItemInfo>> sockets;  // socketed definitions
    };
    engine::Ref<Unit> leaderTemplate;               // the player's unit (a UnitPlayer on it)
    engine::Ref<Unit> guestTemplate;                // a guest (a UnitAI on it)
    engine::Ref<Unit> enemyTemplate;                // an enemy (a UnitAI on it)
    engine::Ref<CharInfo> leaderInfo;               // the leader's character
    std::vector<engine::Ref<CharInfo>> guestInfos;  // one character per guest
    engine::Ref<NPCInfo> gruntInfo;                 // the melee enemy
    engine::Ref<NPCInfo> shooterInfo;               // the ranged enemy
    engine::Ref<NPCInfo> bossInfo;                  // the boss
    engine::Ref<NPCAiInfo> shooterAi;               // the shooters' behaviour (reads actions)
    engine::Ref<SkillInfo> bossReadySkill;          // the boss's wind-up before a skill
    engine::Ref<StickDriver> stick;                 // the player's stand-in
    // Arms for definitions that come without a weapon of their own, so that
    // every fighter has a normal attack: the weapon model per character
    // (leader first, then the guests) and the enemies' weapon with its moves.
    std::vector<engine::Ref<AbstractWeaponOnHand>> partyWeapons;
    engine::Ref<AbstractWeaponOnHand> enemyWeapon;
    engine::Ref<WeaponOnHandCategory> enemyMoves;
    std::vector<LeaderItem> leaderItems;            // the leader's items
    // A camera over the arena, copied at the start: renderers know whether
    // they are in view only where a camera draws, and the after-image trails
    // sample (the ribbons build) only what is in view.
    engine::Ref<engine::Camera> viewTemplate;
    int32_t grunts = 20;                            // grunts in the wave
    int32_t shooters = 9;                           // shooters in the wave
    engine::Vector3 partySpot{0, 0, -20};           // where the leader stands, facing +z
    engine::Vector3 waveOrigin{-12, 0, 8};          // first spot of the wave's grid
    int32_t waveColumns = 10;                       // spots per row of the grid
    float waveSpacing = 2.6f;                       // metres between spots
    bool printLines = true;                         // print the kills and the outcome (off in benchmarks)
    bool quitAtEnd = true;                          // quit the application once won or lost

    int Kills() const { return m_Kills; }
    const FightWatch& Watch() const { return m_Watch; }
    bool Done() const { return m_Done; }

    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnAppQuit() override;

private:
    void arm();
    Unit* spawnEnemy(NPCInfo* info, const engine::Vector3& at, const std::string& name, bool shooter);
    void onEnemyDied(Unit* enemy, IAttacker* killer);
    void finish(const char* outcome);
    void dressLeader(Unit* leader);
    void printEffects();

    std::vector<engine::Ref<Unit>> m_Party;    // leader first
    std::vector<engine::Ref<Unit>> m_Enemies;  // the wave, spawn order
    int m_Total = 0;                            // size of the wave
    int m_Kills = 0;                            // enemies dead so far
    bool m_Started = false;                     // the fight is placed
    bool m_Done = false;                        // the final line was printed
    FightWatch m_Watch;                         // stalls and the time spent attacking
};
