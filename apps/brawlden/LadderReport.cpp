/*
 * Sets up an automatic ladder fight and reports its course. Prepare builds both sides from the
 * profile and the rival content and leaves the set in the inventory; once the battle has a driver,
 * Attach or Watch hooks a report component to it. OnStart lists the fighters and joins their death
 * events, OnDie and OnRevived keep m_Down in step with that list, and OnEnd prints the result and
 * unhooks. The pointer given to Attach decides whether the end of the fight also quits the
 * application.
 */
#include "LadderReport.h"

#include <cinttypes>
#include <cstdio>

#include "BattleReport.h"
#include "LadderRival.h"
#include "StageArmory.h"
#include "campaign/driver/BattleLogicControllerAuto.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/LadderFightSetting.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"

BD_REGISTER_TYPE(LadderReport)

void LadderReport::Reflect(engine::TypeBuilder<LadderReport>& type) { type.Base<engine::Component>(); }

namespace {
void Line(const std::string& text) {
    std::printf("ladder: %s\n", text.c_str());
    std::fflush(stdout);
}

// The sample weapons by type, for definitions without a model of their own.
void ArmSampleWeapons(const std::vector<std::shared_ptr<CharAttrib>>& fighters) {
    engine::GameObject* weapons = engine::Resources::Load("Combat/Weapons");
    if (!weapons) return;
    engine::GameObject* go = engine::GameObject::Create("LadderArmory");
    // Kept inactive while the list is filled, because activation is what does the arming.
    go->SetActive(false);
    auto* armory = go->AddComponent<StageArmory>();
    // A name missing from the content is skipped. The order counts: the first weapon of a matching
    // type is taken below.
    for (const char* name : {"Sword", "Hammer", "Bow", "TwinGuns"})
        if (engine::Transform* w = weapons->transform()->Find(name))
            armory->weapons.emplace_back(w->gameObject()->GetComponent<AbstractWeaponOnHand>());
    go->SetActive(true);  // arms the profile's weapon definitions
    // A character without an equipped or default weapon item fights with its
    // definition's default weapon: the first sample weapon of its moves.
    for (const std::shared_ptr<CharAttrib>& c : fighters) {
        CharInfo* info = c ? c->charInfo.Get() : nullptr;
        // A default weapon already set is kept, so a second pass changes nothing. The write goes
        // to the definition, which fighters of the same character share.
        if (!info || info->defaultWeaponPrefab || info->weaponCategories.empty() || !info->weaponCategories[0]) continue;
        for (const engine::Ref<AbstractWeaponOnHand>& w : armory->weapons)
            if (w && w->weaponType == info->weaponCategories[0]->weaponType) {
                info->defaultWeaponPrefab = w;
                break;
            }
    }
    // The weapons belong to the loaded Combat/Weapons object and not to this one, so the
    // references stored above outlast it.
    engine::Object::Destroy(go);
}
}  // namespace

// Returns false with the reason in error when the party is empty or the rival is missing. The
// inventory's fight set is assigned last, so a failure leaves the previous one in place.
bool LadderReport::Prepare(Inventory& inv, bool playerWin, std::string& error) {
    auto set = std::make_shared<LadderFightSetting>();
    if (const std::shared_ptr<PartyGroup> party = inv.getCurrentPartyGroup())
        for (const engine::Text& id : party->GetEnumerator())
            if (auto rec = id ? inv.getCharAttrib(id) : nullptr) set->m_PlayerCharArray.push_back(rec);
    // Tested before the helper joins: a helper alone does not make a party.
    if (set->m_PlayerCharArray.empty()) {
        error = "the current party has no fighter";
        return false;
    }
    if (std::shared_ptr<CharAttrib> helper = inv.GetCurHelperAttrib(false)) set->m_PlayerCharArray.push_back(helper);
    engine::GameObject* res = engine::Resources::Load("Campaign/LadderRival");
    LadderRival* rival = res ? res->GetComponent<LadderRival>() : nullptr;
    if (!rival) {
        error = "no ladder rival in the content (Campaign/LadderRival)";
        return false;
    }
    for (size_t i = 0; i < rival->m_Party.size(); ++i) {
        CharInfo* info = rival->m_Party[i].Get();
        if (!info) continue;
        std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(info);
        // Levels go by party position, and an empty position still uses up its level. Three
        // fighters with levels {5, 7} get 5, 7 and 1.
        rec->level = i < rival->m_Levels.size() ? rival->m_Levels[i] : 1;
        set->m_EnemyCharArray.push_back(rec);
    }
    set->m_EnemyName = engine::Text(rival->m_PlayerName);
    set->m_IsPlayerWin = playerWin;
    std::vector<std::shared_ptr<CharAttrib>> all = set->m_PlayerCharArray;
    all.insert(all.end(), set->m_EnemyCharArray.begin(), set->m_EnemyCharArray.end());
    ArmSampleWeapons(all);
    inv.ladderFightSet = set;
    return true;
}

// The address is kept until the fight ends, so the caller's variable must live that long.
bool LadderReport::Attach(int& exitCode) { return Hook(&exitCode); }

bool LadderReport::Watch() {
    // Hooks first, so that without a driver nothing is armed.
    if (!Hook(nullptr)) return false;
    // The fight the ladder screen prepared: arm it as Prepare arms the sample fight.
    const Inventory* inv = Inventory::mainInstance();
    if (const LadderFightSetting* set = inv ? inv->ladderFightSet.get() : nullptr) {
        std::vector<std::shared_ptr<CharAttrib>> all = set->m_PlayerCharArray;
        all.insert(all.end(), set->m_EnemyCharArray.begin(), set->m_EnemyCharArray.end());
        ArmSampleWeapons(all);
    }
    return true;
}

bool LadderReport::Hook(int* exitCode) {
    BattleLogicControllerAuto* driver = BattleLogicControllerAuto::findInstance();
    if (!driver) return false;
    LadderReport* report = engine::GameObject::Create("LadderReport")->AddComponent<LadderReport>();
    // Null marks a watched fight, which OnEnd does not follow with a quit.
    report->m_ExitCode = exitCode;
    report->m_Driver = driver;
    driver->battleStartEvent.Add({report, &LadderReport::OnStart});
    driver->battleEndEvent.Add({report, &LadderReport::OnEnd});
    driver->fighterRevivedEvent.Add({report, &LadderReport::OnRevived});
    return true;
}

// The unit must not be null; a missing definition prints as (none).
std::string LadderReport::Describe(const Unit* unit) {
    const CharInfo* info = unit->charInfo();
    return std::string(unit->sideId > Unit::PLAYER_SIDEID ? "rival " : "player ") +
           (info ? info->gameObject()->GetName() : std::string("(none)"));
}

void LadderReport::OnStart() {
    BattleLogicControllerAuto* d = m_Driver.Get();
    Inventory* inv = Inventory::mainInstance();
    // Without a fight set no fighter is recorded, so no deaths are reported.
    if (!d || !d->m_LadderFightSet) return;
    m_StartTime = engine::Time::time();
    const LadderFightSetting& set = *d->m_LadderFightSet;
    Line((inv && inv->playerName ? *inv->playerName : std::string()) + " vs " + set.m_EnemyName.value_or("") +
         ", preset " + (set.m_IsPlayerWin ? "win" : "lose") + ", fighters " + std::to_string(d->m_PlayerTeam.Count()) +
         " v " + std::to_string(d->m_EnemyTeam.Count()));
    for (const UnitTeam* team : {&d->m_PlayerTeam, &d->m_EnemyTeam})
        for (Unit* u : team->units) {
            m_Fighters.emplace_back(u);
            u->dieEvent.Add({this, &LadderReport::OnDie});
        }
}

void LadderReport::OnDie(IAttacker* killer) {
    (void)killer;
    // The event does not name its unit: report each fighter newly dead.
    for (const engine::Ref<Unit>& r : m_Fighters) {
        Unit* u = r.Get();
        UnitAttribCPN* s = u ? u->stats() : nullptr;
        const size_t i = static_cast<size_t>(&r - m_Fighters.data());
        // m_Down runs parallel to m_Fighters and gets its size at the first death.
        if (m_Down.size() < m_Fighters.size()) m_Down.resize(m_Fighters.size(), false);
        const bool dead = s && s->IsDead();
        // Prints on the change from standing to down. If fighter 2 fell earlier, m_Down[2] is true
        // and a later death of fighter 0 prints that one alone.
        if (dead && !m_Down[i]) Line(Describe(u) + " down");
        m_Down[i] = dead;
    }
}

void LadderReport::OnRevived(Unit* unit, int pct) {
    // Clears the mark so that a second death is reported again. Before any death m_Down is empty
    // and the loop does nothing.
    for (size_t i = 0; i < m_Fighters.size() && i < m_Down.size(); ++i)
        if (m_Fighters[i].Get() == unit) m_Down[i] = false;
    Line(Describe(unit) + " revived at " + std::to_string(pct) + " %");
}

void LadderReport::OnEnd(bool playerWon) {
    char at[32];
    // Time since OnStart: a fight begun at 3.50 and ended at 45.75 prints 42.25.
    std::snprintf(at, sizeof at, "%.2f", static_cast<double>(engine::Time::time() - m_StartTime));
    Line(std::string("ended, player side ") + (playerWon ? "won" : "lost") + " at " + at + " s");
    std::printf("battle: state hash %016" PRIx64 "\n", BattleReport::StateHash(nullptr));
    std::fflush(stdout);
    Unhook();
    if (!m_ExitCode) return;  // a watched fight: the run goes on
    *m_ExitCode = 0;
    engine::Application::Quit();
}

// Called at the end of the fight and again on destruction; the second call finds no driver and an
// empty list and does nothing.
void LadderReport::Unhook() {
    if (BattleLogicControllerAuto* d = m_Driver.Get()) {
        d->battleStartEvent.Remove({this, &LadderReport::OnStart});
        d->battleEndEvent.Remove({this, &LadderReport::OnEnd});
        d->fighterRevivedEvent.Remove({this, &LadderReport::OnRevived});
    }
    m_Driver = nullptr;
    for (const engine::Ref<Unit>& r : m_Fighters)
        if (Unit* u = r.Get()) u->dieEvent.Remove({this, &LadderReport::OnDie});
    m_Fighters.clear();
}

void LadderReport::OnDestroyed() { Unhook(); }
