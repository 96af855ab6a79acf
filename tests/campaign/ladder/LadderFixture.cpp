/*
 * Builds a prepared ladder fight, loads its scene and steps frames until the battle has reached
 * the point a test needs. Fight fills both rosters through Fighter, and Load puts the result into
 * the profile before it loads the scene, then ties the driver's events to m_Ends, m_EndValue and
 * m_Revives. Spawned adds the wait for both sides, and RunToEnd stops on m_Ends, so it belongs
 * after a Load.
 */
#include "tests/campaign/ladder/LadderFixture.h"

#include "combat/data/WeaponOnHand.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"

namespace ladder_test {

void LadderFixture::SetUp() {
    DriverFixture::SetUp();
    // The content characters carry no weapon (a player's comes with its
    // equipment): arm them as the Wave fight does, so both sides can hit.
    engine::GameObject* weapons = engine::Resources::Load("Combat/Weapons");
    ASSERT_NE(weapons, nullptr);
    for (auto [c, name] : {std::pair{m_Striker, "Sword"}, std::pair{m_Tinker, "TwinGuns"}}) {
        engine::Transform* w = weapons->transform()->Find(name);
        ASSERT_NE(w, nullptr);
        // Fills only an empty slot, so a weapon the content already gives is kept.
        if (!c->defaultWeaponPrefab) c->defaultWeaponPrefab = w->gameObject()->GetComponent<AbstractWeaponOnHand>();
    }
}

std::shared_ptr<CharAttrib> LadderFixture::Fighter(int i) {
    std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(i % 2 ? m_Tinker : m_Striker);
    rec->charUniqueId = "ladder-" + std::to_string(i);
    rec->level = 1;
    return rec;
}

std::shared_ptr<LadderFightSetting> LadderFixture::Fight(int n, int m, bool playerWin) {
    auto set = std::make_shared<LadderFightSetting>();
    for (int i = 0; i < n; ++i) set->m_PlayerCharArray.push_back(Fighter(i));
    // Rivals start one index later: with n = m = 2 the players are ladder-0 (Striker) and ladder-1
    // (Tinker), the rivals ladder-1 (Tinker) and ladder-2 (Striker). Ids can therefore repeat
    // across the sides.
    for (int i = 0; i < m; ++i) set->m_EnemyCharArray.push_back(Fighter(i + 1));
    set->m_EnemyName = engine::Text("Rival");
    set->m_IsPlayerWin = playerWin;
    return set;
}

BattleLogicControllerAuto* LadderFixture::Load(std::shared_ptr<LadderFightSetting> fight) {
    // A count left from an earlier fight would stop RunToEnd before its first frame.
    m_Ends = 0;
    m_Revives.clear();
    engine::GameObject* table = engine::Resources::Load("Data/StageInfoRes");
    StageInfo* ladder = nullptr;
    if (table)
        for (StageInfo* s : table->GetComponentsInChildren<StageInfo>(true))
            if (s->stageId == 871) ladder = s;
    EXPECT_NE(ladder, nullptr);
    m_Inv->battleStageInfo = ladder;
    m_Inv->ladderFightSet = std::move(fight);
    engine::SceneManager::LoadScene(ladder ? ladder->levelName : std::string("StageLadder"));
    Frames(1);
    BattleLogicControllerAuto* d = BattleLogicControllerAuto::findInstance();
    if (d) {
        d->battleEndEvent.Add([this](bool won) {
            ++m_Ends;
            m_EndValue = won;
        });
        d->fighterRevivedEvent.Add([this](Unit* u, int pct) { m_Revives.emplace_back(u, pct); });
    }
    return d;
}

BattleLogicControllerAuto* LadderFixture::Spawned(std::shared_ptr<LadderFightSetting> fight) {
    BattleLogicControllerAuto* d = Load(std::move(fight));
    if (d) UntilSpawned(d);
    return d;
}

void LadderFixture::UntilSpawned(BattleLogicControllerAuto* d) {
    // The driver may be destroyed during a frame; the Ref then turns false and ends the loop.
    engine::Ref<BattleLogicControllerAuto> ref(d);
    for (int i = 0; i < 600 && ref && !ref->SpawnDone(); ++i) Frames(1);
}

void LadderFixture::RunToEnd(BattleLogicControllerAuto* d, double seconds) {
    engine::Ref<BattleLogicControllerAuto> ref(d);
    // Each frame counts as 0.02 s, so one second is about 50 frames.
    for (double t = 0; t < seconds && ref && m_Ends == 0; t += 0.02) Frames(1);
}

void LadderFixture::Kill(Unit* victim, Unit* killer) {
    victim->stats()->sufferDamage(killer, 100000000);
    if (killer) killer->onKill(victim);
}

int LadderFixture::Living(const UnitTeam& team) {
    int n = 0;
    // Empty slots and units without stats do not count as living.
    for (Unit* u : team.units)
        if (u && u->stats() && !u->stats()->IsDead()) ++n;
    return n;
}

}  // namespace ladder_test
