/*
 * Stages one battle between a leader with guests and a wave of grunts, shooters and a boss, and
 * reports how it ends. OnStarted fills in missing weapons, spawns the party, gives the leader to
 * the stick driver, spawns the enemies and only then marks the fight as started. Enemy deaths
 * arrive through dieEvent and raise m_Kills, which OnPhysicsStep compares with m_Total; it also
 * looks for a living party member. Whichever way the fight ends, finish prints the result once,
 * with figures from the FightWatch and the effects.
 */
#include "WaveFight.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "StickDriver.h"
#include "combat/ai/UnitAI.h"
#include "combat/bullets/Bullet.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "fx/unit/InvItemEnhanceEffectData.h"
#include "fx/unit/Trail3D.h"
#include "fx/unit/TrailMesh.h"
#include "fx/unit/UnitFootDust.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/NPCInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"

BD_REGISTER_TYPE(WaveFight::LeaderItem)
BD_REGISTER_TYPE(WaveFight)

void WaveFight::LeaderItem::Reflect(engine::TypeBuilder<LeaderItem>& type) {
    type.Field("item", &LeaderItem::item)
        .Field("slot", &LeaderItem::slot)
        .Field("modLevel", &LeaderItem::modLevel)
        .Field("sockets", &LeaderItem::sockets);
}

void WaveFight::Reflect(engine::TypeBuilder<WaveFight>& type) {
    type.Base<engine::Component>()
        .Field("leaderTemplate", &WaveFight::leaderTemplate)
        .Field("guestTemplate", &WaveFight::guestTemplate)
        .Field("enemyTemplate", &WaveFight::enemyTemplate)
        .Field("leaderInfo", &WaveFight::leaderInfo)
        .Field("guestInfos", &WaveFight::guestInfos)
        .Field("gruntInfo", &WaveFight::gruntInfo)
        .Field("shooterInfo", &WaveFight::shooterInfo)
        .Field("bossInfo", &WaveFight::bossInfo)
        .Field("shooterAi", &WaveFight::shooterAi)
        .Field("bossReadySkill", &WaveFight::bossReadySkill)
        .Field("stick", &WaveFight::stick)
        .Field("partyWeapons", &WaveFight::partyWeapons)
        .Field("enemyWeapon", &WaveFight::enemyWeapon)
        .Field("enemyMoves", &WaveFight::enemyMoves)
        .Field("leaderItems", &WaveFight::leaderItems)
        .Field("viewTemplate", &WaveFight::viewTemplate)
        .Field("grunts", &WaveFight::grunts)
        .Field("shooters", &WaveFight::shooters)
        .Field("partySpot", &WaveFight::partySpot)
        .Field("waveOrigin", &WaveFight::waveOrigin)
        .Field("waveColumns", &WaveFight::waveColumns)
        .Field("waveSpacing", &WaveFight::waveSpacing);
}

namespace {
Unit* SpawnMember(Unit* tmpl, CharInfo* info, const engine::Vector3& at, const std::string& name) {
    Unit* u = engine::Instantiate(tmpl, at, engine::Quaternion::identity);
    u->gameObject()->SetName(name);
    // The attribute record is created here from the definition; dressLeader later puts the
    // leader's items into it.
    if (auto* stats = u->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = CharAttrib::createCharAttrib(info);
    return u;
}
}  // namespace

Unit* WaveFight::spawnEnemy(NPCInfo* info, const engine::Vector3& at, const std::string& name, bool shooter) {
    // Enemies are turned by 180 degrees, while party members spawn with no rotation, so the two
    // sides face opposite ways.
    Unit* u = engine::Instantiate(enemyTemplate.Get(), at, engine::Quaternion::Euler(0, 180, 0));
    u->gameObject()->SetName(name);
    if (auto* stats = u->gameObject()->GetComponent<NPCAttribCPN>()) stats->npcInfo = info;
    // The handler holds a Ref rather than the raw pointer, so it can tell whether the unit still
    // exists when the event is raised.
    engine::Ref<Unit> self = u;
    u->dieEvent.Add([this, self](IAttacker* killer) {
        if (Unit* e = self.Get()) onEnemyDied(e, killer);
    });
    m_Enemies.push_back(u);
    m_Watch.watch(u, shooter);
    return u;
}

void WaveFight::arm() {
    // The leader takes index 0, so partyWeapons[0] is the leader's and partyWeapons[1] belongs to
    // the first guest. Members beyond the end of the weapon list keep what they have.
    std::vector<CharInfo*> party{leaderInfo.Get()};
    for (const engine::Ref<CharInfo>& g : guestInfos) party.push_back(g.Get());
    for (size_t i = 0; i < party.size() && i < partyWeapons.size(); ++i)
        if (party[i] && !party[i]->defaultWeaponPrefab) party[i]->defaultWeaponPrefab = partyWeapons[i];
    // This writes to the definitions, not to single units, so all units spawned from one share the
    // weapon. A definition that already has a weapon is left alone, and both the weapon and its
    // moves must be set for anything to change.
    for (NPCInfo* npc : {gruntInfo.Get(), shooterInfo.Get(), bossInfo.Get()}) {
        if (!npc || npc->defaultWeaponPrefab || !enemyWeapon || !enemyMoves) continue;
        npc->defaultWeaponPrefab = enemyWeapon;
        if (npc->weaponCategories.empty()) npc->weaponCategories.push_back(enemyMoves);
    }
}

void WaveFight::OnStarted() {
    // Returning here leaves m_Started false, which keeps OnPhysicsStep from judging a fight and
    // OnAppQuit from reporting one. Guests, weapons, the camera and the stick are optional and not
    // checked.
    if (!leaderTemplate || !guestTemplate || !enemyTemplate || !leaderInfo || !gruntInfo || !shooterInfo ||
        !bossInfo) {
        engine::Log::Error("wave fight: a unit template or definition is missing");
        return;
    }
    Bullet::CacheEnable();
    arm();
    if (engine::Camera* view = viewTemplate.Get()) {
        engine::Transform* at = view->transform();
        if (engine::Camera* copy = engine::Instantiate(view, at->position(), at->rotation()))
            copy->gameObject()->SetActive(true);  // templates are kept inactive
    }
    Unit* leader = SpawnMember(leaderTemplate.Get(), leaderInfo.Get(), partySpot, "Leader");
    // Must follow SpawnMember, which creates the attribute record that the items go into.
    dressLeader(leader);
    // The leader has to be the first entry, as printEffects takes m_Party.front() for the leader.
    m_Party.push_back(leader);
    m_Watch.watch(leader, false);
    for (size_t i = 0; i < guestInfos.size(); ++i) {
        // Guests alternate sides: the first stands 2.5 to the left of partySpot and the second 2.5
        // to the right, both 2 behind it.
        const float side = i % 2 == 0 ? -2.5f : 2.5f;
        Unit* g = SpawnMember(guestTemplate.Get(), guestInfos[i].Get(), partySpot + engine::Vector3(side, 0, -2),
                              "Guest" + std::to_string(i + 1));
        if (auto* ai = g->gameObject()->GetComponent<UnitAI>()) ai->setFollowUnit(leader);
        m_Party.push_back(g);
        m_Watch.watch(g, false);
    }
    if (StickDriver* s = stick.Get()) s->driven = leader;

    int spot = 0;
    auto next = [&] {
        // Fills the grid row by row. With 10 columns and a spacing of 2, spot 13 is column 3 of
        // row 1, an offset of (6, 0, 2). waveColumns must not be zero, since it divides here. The
        // counter is shared, so shooters carry on where the grunts stopped.
        const int col = spot % waveColumns, row = spot / waveColumns;
        ++spot;
        return waveOrigin + engine::Vector3(static_cast<float>(col) * waveSpacing, 0, static_cast<float>(row) * waveSpacing);
    };
    char name[32];
    for (int i = 0; i < grunts; ++i) {
        std::snprintf(name, sizeof name, "Grunt%02d", i + 1);
        spawnEnemy(gruntInfo.Get(), next(), name, false);
    }
    for (int i = 0; i < shooters; ++i) {
        std::snprintf(name, sizeof name, "Shooter%02d", i + 1);
        Unit* s = spawnEnemy(shooterInfo.Get(), next(), name, true);
        if (auto* ai = s->gameObject()->GetComponent<UnitAI>())
            if (NPCAiInfo* para = shooterAi.Get()) ai->aiPara = para->paraRec;
    }
    Unit* boss =
        spawnEnemy(bossInfo.Get(), waveOrigin + engine::Vector3(waveSpacing * 4.5f, 0, waveSpacing * 4), "Boss", false);
    boss->readySkillInfo = bossReadySkill;
    // Taken after the last spawn, so the boss is included: 12 grunts and 4 shooters make a total
    // of 17. Enemies added later would not raise it.
    m_Total = static_cast<int>(m_Enemies.size());
    m_Started = true;
    if (printLines) std::printf("wave: %d enemies against a party of %zu\n", m_Total, m_Party.size());
    std::fflush(stdout);
}

void WaveFight::dressLeader(Unit* leader) {
    auto* stats = leader->gameObject()->GetComponent<CharAttribCPN>();
    CharAttrib* attrib = stats ? stats->charAttrib.get() : nullptr;
    if (!attrib) return;
    for (const LeaderItem& li : leaderItems) {
        InvItemInfo* info = li.item.Get();
        // The slot indexes the equipment array below, so it is checked first. A bad entry is
        // logged and skipped, and the remaining items are still put on.
        if (!info || li.slot < 0 || li.slot >= CharAttrib::EQUIP_SLOT_COUNT) {
            engine::Log::Error("wave fight: a leader item without a definition or with a slot out of range");
            continue;
        }
        std::shared_ptr<InvItemData> data = InvItemData::createItemData(info, 1, info->maxQuality);
        data->modLevel = li.modLevel;
        if (!li.sockets.empty())
            data->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>(li.sockets);
        // If two entries name the same slot, the later one replaces the earlier.
        attrib->equipment[size_t(li.slot)] = std::move(data);
    }
}

void WaveFight::onEnemyDied(Unit* enemy, IAttacker* killer) {
    // Counted before the check on printLines, because the win depends on this number even when
    // nothing is printed.
    ++m_Kills;
    if (!printLines) return;
    // Stays the name when there is no killer, or when the killer has no game object.
    std::string by = "the stage";
    if (killer)
        if (engine::GameObject* go = killer->gameObject()) by = go->GetName();
    std::printf("kill %d/%d at %.2f s: %s by %s\n", m_Kills, m_Total, static_cast<double>(engine::Time::time()),
                enemy->gameObject()->GetName().c_str(), by.c_str());
    std::fflush(stdout);
}

void WaveFight::OnPhysicsStep() {
    if (!m_Started || m_Done) return;
    // The watch is stepped before the outcome is judged, so the last step of the fight is part of
    // the figures that finish prints.
    m_Watch.step(engine::Time::time(), engine::Time::deltaTime());
    // The win is tested before the loss, so if the last enemy and the last party member fall
    // within the same step, the fight counts as won.
    if (m_Kills >= m_Total) {
        finish("won");
        return;
    }
    // A member whose unit is gone, or that has no stats, counts as fallen.
    bool anyAlive = false;
    for (const engine::Ref<Unit>& r : m_Party)
        if (Unit* u = r.Get())
            if (u->stats() && !u->stats()->IsDead()) anyAlive = true;
    if (!anyAlive) finish("lost");
}

void WaveFight::finish(const char* outcome) {
    // A fight that was won or lost asks the application to quit, which can bring OnAppQuit here
    // with a second outcome; the first one stands.
    if (m_Done) return;
    m_Done = true;
    long hp = 0, max = 0;
    for (const engine::Ref<Unit>& r : m_Party)
        if (Unit* u = r.Get())
            if (UnitAttribCPN* s = u->stats()) {
                // Members whose units are gone add to neither sum, so the maximum covers only
                // those still present.
                hp += s->curHp();
                max += s->CurAttrib().hpMax;
            }
    if (printLines) {
        std::printf("wave: %s at %.2f s, kills %d/%d, party HP %ld/%ld\n", outcome,
                    static_cast<double>(engine::Time::time()), m_Kills, m_Total, hp, max);
        for (const FightWatch::Stall& s : m_Watch.stalls())
            std::printf("wave: stalled %s (%s) at %.2f s\n", s.unit.c_str(), s.what.c_str(), static_cast<double>(s.at));
        std::printf("wave: stalled units %d\n", m_Watch.stalledUnits());
        std::printf("wave: attacking %.1f %%\n", m_Watch.attackingPercent());
        // The party's foot dust: emitters made, template switches and physics steps emitting.
        int emitters = 0, switches = 0, steps = 0;
        // The counts are summed over the party; a member without a dust component adds nothing.
        for (const engine::Ref<Unit>& r : m_Party)
            if (Unit* u = r.Get())
                if (UnitFootDust* dust = u->unitFootDustComponent.Get()) {
                    emitters += dust->emittersMade();
                    switches += dust->switches();
                    steps += dust->emittingSteps();
                }
        std::printf("fx: dust emitters %d switches %d emitting-steps %d\n", emitters, switches, steps);
        printEffects();
    }
    std::fflush(stdout);
    // The outcome "time" comes from OnAppQuit, when the application is already quitting, so no
    // further quit is requested.
    if (quitAtEnd && std::string(outcome) != "time") engine::Application::Quit();
}

void WaveFight::printEffects() {
    // After-image trails of the party's models and the ribbons of their weapons.
    int trails = 0, size = 0, ribbonSamples = 0, live = 0, spare = 0, made = 0;
    for (const engine::Ref<Unit>& r : m_Party) {
        Unit* u = r.Get();
        if (!u) continue;
        // The size printed is the largest sampleSize among the party's trail templates, while the
        // other figures are sums.
        if (TrailMesh* tmpl = u->trailMeshPrefab.Get()) size = std::max(size, int(tmpl->sampleSize));
        for (const engine::Ref<TrailMesh>& tr : u->bodyTrailMeshes)
            if (TrailMesh* t = tr.Get()) {
                ++trails;
                live += int(t->liveCount());
                spare += int(t->spareCount());
                made += t->samplesMade();
            }
        if (AbstractWeaponOnHand* w = u->meleeWeapon.Get())
            for (Trail3D* ribbon : w->gameObject()->GetComponentsInChildren<Trail3D>(true))
                ribbonSamples += ribbon->samplesTaken();
    }
    std::printf("fx: trails %d size %d ribbons %d after-images live %d spare %d made %d\n", trails, size,
                ribbonSamples, live, spare, made);
    // The leader's weapon glow and gem wing.
    Unit* leader = m_Party.empty() ? nullptr : m_Party.front().Get();
    auto* stats = leader ? leader->gameObject()->GetComponent<CharAttribCPN>() : nullptr;
    // Both values stay zero if any link on the way to them is missing, so the line is printed in
    // the same form with or without a glow.
    double rate = 0;
    int tier = 0;
    if (InvItemEnhanceEffectData* glow = stats ? stats->enhanceEffect(0) : nullptr)
        if (engine::Transform* inst = glow->enhanceParticleInst.Get())
            if (auto* ps = inst->gameObject()->GetComponent<engine::ParticleSystem>())
                rate = ps->emission.rateOverTime.constant;
    // The tier is held within 0 to 5, so a modQuality of 7 prints as 5.
    if (CharAttrib* attrib = stats ? stats->charAttrib.get() : nullptr)
        if (InvItemData* weapon = attrib->equipment[0].get()) tier = std::clamp(weapon->modQuality(), 0, 5);
    std::printf("fx: glow slot 0 rate %.2f tier %d\n", rate, tier);
    // Minus one means that no gem effect is showing; the wing index is looked up only while the
    // component has a current effect.
    int wing = -1;
    if (UnitGemFXEffect* gem = leader ? leader->unitGemFXEffectComponent.Get() : nullptr)
        if (gem->currentEffect() && stats && stats->charAttrib)
            wing = UnitGemFXEffect::GetWingIndexByLevel(CharAttribCPN::GemEffectLevel(*stats->charAttrib));
    std::printf("fx: wing %d\n", wing);
}

void WaveFight::OnAppQuit() {
    // Reports a fight cut short by the end of the run. If it had already been decided, finish
    // returns at once and prints nothing more.
    if (m_Started) finish("time");
}
